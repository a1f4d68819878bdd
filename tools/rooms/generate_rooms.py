#!/usr/bin/env python3
"""Writes data/rooms/: the room order, the sixteen room records and their placed instances.

Fixed facts (sizes, colours, views, background slots, controller positions, listed placements)
are written as given. The ground objects of stages 2, 3 and 5, whose kinds, counts and ranges are
fixed but whose positions are level data, are laid out here by a small deterministic generator:
formations of crates, tanks and turrets spread over the stage, never overlapping.

Run from the repository root: tools/rooms/generate_rooms.py [--data data]
Backgrounds are referenced only once they exist in data/backgrounds/index.txt.
"""

import argparse
import json
import os

BLACK = "0x000000"
GREY = "0xC0C0C0"
VIEW_W, VIEW_H = 240, 320

# Footprints (width, height) used to keep placed objects apart.
SIZE = {
    "obj_tank": (24, 24), "obj_tank2": (24, 24), "obj_box1": (24, 24), "obj_turret": (36, 24),
    "obj_bigtank": (48, 48), "obj_bigtank2": (48, 48), "obj_bigtank3": (48, 48),
    "obj_bigtank4": (48, 48), "obj_medalgen": (16, 16),
}

# Tile layers: (room, tile count, land under these kinds, background the land is cut from, the side
# of its cells). Stage 3 puts every ground object on its quays, the crates among them: its cells are
# a crate wide, so that its tiles cover them all.
TILE_LAYERS = {
    "rm_stage2": (1598, ("obj_tank", "obj_tank2", "obj_bigtank2"), "bkg_st2trans", 16),
    "rm_stage3": (1808, ("obj_box1", "obj_tank2", "obj_turret", "obj_bigtank2"), "bkg_st3intro", 24),
}


class Lcg:
    """A small fixed generator, so the layout never depends on the Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state >> 8

    def below(self, n):
        return self.next() % n

    def between(self, lo, hi):
        return lo + self.below(hi - lo + 1)


class Field:
    """Placed ground objects of one room, with an overlap test."""

    def __init__(self):
        self.placed = []  # (object, x, y)

    def free(self, obj, x, y, gap=4):
        w, h = SIZE[obj]
        for other, ox, oy in self.placed:
            ow, oh = SIZE[other]
            if abs(x - ox) * 2 < w + ow + 2 * gap and abs(y - oy) * 2 < h + oh + 2 * gap:
                return False
        return True

    def put(self, obj, x, y):
        self.placed.append((obj, x, y))

    def count(self, obj, lo=None, hi=None):
        return sum(1 for o, _, y in self.placed
                   if o == obj and (lo is None or y >= lo) and (hi is None or y <= hi))


def snap(v, step):
    return v - v % step


# ---- mirrored layouts (stages 3 and 5): x on 12 + 12k, pairs about the centre line x 120 ----

def column_x(k):
    return 12 + 12 * k


def place_mirrored(field, rng, obj, count, y_lo, y_hi, kmin=0, run_max=1, centre_single=True,
                   tries=4000):
    """Places count objects in mirror pairs (runs of up to run_max per side, 2 columns apart);
    an odd count puts one object on the centre line, or off it when centre_single is false."""
    placed = 0
    while count - placed >= 2 and tries > 0:
        tries -= 1
        y = snap(rng.between(y_lo, y_hi), 8)
        run = min(rng.between(1, run_max), (count - placed) // 2)
        k0 = rng.between(kmin, 8 - 2 * (run - 1)) if 8 - 2 * (run - 1) >= kmin else kmin
        cols = [k0 + 2 * i for i in range(run)]
        if cols[-1] > 8:
            continue
        spots = [(column_x(k), y) for k in cols] + [(column_x(18 - k), y) for k in cols]
        if all(field.free(obj, x, yy) for x, yy in spots) and len(set(spots)) == len(spots):
            for x, yy in spots:
                field.put(obj, x, yy)
            placed += len(spots)
    while count - placed == 1 and tries > 0:
        tries -= 1
        y = snap(rng.between(y_lo, y_hi), 8)
        x = column_x(9) if centre_single else column_x(rng.between(kmin, 8))
        if field.free(obj, x, y) and (centre_single or field.free(obj, 240 - x, y)):
            field.put(obj, x, y)
            placed += 1
    if placed != count:
        raise SystemExit("could not place %d %s between y %d and %d" % (count, obj, y_lo, y_hi))


def layout_stage3():
    field, rng = Field(), Lcg(3)
    # Fixed ends: the highest ground object at y 848, turrets from y 1616 to y 11028.
    for x in (column_x(4), column_x(14)):
        field.put("obj_box1", x, 848)
        field.put("obj_turret", x, 11028)
    for x in (column_x(2), column_x(16)):
        field.put("obj_turret", x, 1616)
    bands = [  # (y from, box1, tank2, turret, bigtank2)
        (11000, 0, 0, 2, 0), (10000, 17, 0, 10, 0), (9000, 10, 4, 4, 0), (8000, 6, 2, 14, 0),
        (7000, 24, 6, 8, 4), (6000, 24, 0, 0, 0), (5000, 52, 0, 8, 0), (4000, 0, 26, 0, 7),
        (3000, 44, 42, 0, 1), (2000, 44, 8, 12, 0), (1000, 72, 14, 6, 3), (0, 12, 0, 0, 2),
    ]
    for lo, box, tank2, turret, big in bands:
        y_lo, y_hi = max(lo, 848), min(lo + 999, 11028)
        turret_lo = max(y_lo, 1616)
        # Big tanks and turrets first: they need the room; crates fill in around them.
        place_mirrored(field, rng, "obj_bigtank2", big - field.count("obj_bigtank2", lo, lo + 999),
                       y_lo + 24, y_hi - 24, kmin=1)
        place_mirrored(field, rng, "obj_turret", turret - field.count("obj_turret", lo, lo + 999),
                       turret_lo, y_hi, kmin=1)
        place_mirrored(field, rng, "obj_tank2", tank2, y_lo, y_hi)
        # The one unpaired crate of the stage stands in the band with an odd count.
        place_mirrored(field, rng, "obj_box1", box - field.count("obj_box1", lo, lo + 999), y_lo, y_hi,
                       run_max=4, centre_single=False)
    return field


def layout_stage5():
    field, rng = Field(), Lcg(5)
    for x in (column_x(5), column_x(13)):
        field.put("obj_box1", x, 1960)  # the highest placed instance
    bands = [  # (y from, box1, tank2, bigtank2, bigtank3, bigtank4, tank)
        (8000, 36, 34, 2, 5, 5, 4), (7000, 49, 6, 2, 5, 6, 0), (6000, 57, 32, 0, 2, 2, 0),
        (5000, 32, 11, 0, 0, 1, 0), (4000, 42, 0, 0, 3, 3, 0), (3000, 35, 26, 4, 3, 0, 0),
        (2000, 38, 0, 0, 4, 16, 0), (1000, 2, 0, 0, 0, 0, 0),
    ]
    for lo, box, tank2, big2, big3, big4, tank in bands:
        y_lo, y_hi = max(lo, 1960), lo + 999
        for obj, n in (("obj_bigtank2", big2), ("obj_bigtank3", big3), ("obj_bigtank4", big4)):
            place_mirrored(field, rng, obj, n, y_lo + 24, y_hi - 24, kmin=1)
        place_mirrored(field, rng, "obj_tank", tank, y_lo, y_hi)
        place_mirrored(field, rng, "obj_tank2", tank2, y_lo, y_hi)
        place_mirrored(field, rng, "obj_box1", box - field.count("obj_box1", lo, lo + 999), y_lo, y_hi,
                       run_max=4)
    return field


# ---- stage 2: squads along the river banks within each kind's range ----

def place_squads(field, rng, obj, count, x_lo, x_hi, y_lo, y_hi, spacing, tries=4000):
    placed = field.count(obj)
    while placed < count and tries > 0:
        tries -= 1
        size = min(rng.between(1, 3), count - placed)
        y = snap(rng.between(y_lo, y_hi), 8)
        x0 = x_lo + 12 * rng.below((x_hi - x_lo) // 12 + 1)
        spots = [(x0 + spacing * i, y) for i in range(size)]
        if spots[-1][0] > x_hi:
            continue
        if all(field.free(obj, x, yy) for x, yy in spots):
            for x, yy in spots:
                field.put(obj, x, yy)
            placed += size
    if placed != count:
        raise SystemExit("could not place %d %s" % (count, obj))


def layout_stage2():
    field, rng = Field(), Lcg(2)
    ranges = [  # object, count, x range, y range; the corners of each range are taken
        ("obj_bigtank2", 19, 36, 192, 4544, 7280, 60),
        ("obj_tank", 13, 36, 228, 6752, 7664, 36),
        ("obj_tank2", 67, 12, 228, 3536, 7040, 36),
    ]
    for obj, count, x_lo, x_hi, y_lo, y_hi, spacing in ranges:
        field.put(obj, x_lo, y_lo)
        field.put(obj, x_hi, y_hi)
        place_squads(field, rng, obj, count, x_lo, x_hi, y_lo, y_hi, spacing)
    return field


# ---- tile layers: land under the ground objects of stages 2 and 3 ----


def land_tiles(instances, kinds, count, seed, tile):
    """Cells of a grid of the given side under (and one cell around) the given kinds of objects,
    grown or trimmed at the shore to exactly count cells; returned sorted by row, then column."""
    columns = 240 // tile
    core, cells = set(), set()
    for obj, x, y in instances:
        if obj not in kinds:
            continue
        w, h = SIZE[obj]
        for margin, target in ((0, core), (tile, cells)):
            for cx in range((x - w // 2 - margin) // tile, (x + w // 2 + margin - 1) // tile + 1):
                for cy in range((y - h // 2 - margin) // tile, (y + h // 2 + margin - 1) // tile + 1):
                    if 0 <= cx < columns:
                        target.add((cx, cy))
    cells |= core

    def neighbours(c):
        return sum((c[0] + dx, c[1] + dy) in cells for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy)

    rng = Lcg(seed)
    while len(cells) < count:  # grow where the land is most enclosed
        frontier = {(cx + dx, cy + dy) for cx, cy in cells for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
                    if 0 <= cx + dx < columns} - cells
        best = max(neighbours(c) for c in frontier)
        choice = sorted(c for c in frontier if neighbours(c) == best)
        cells.add(choice[rng.below(len(choice))])
    while len(cells) > count:  # trim the most exposed shore cells, never those under an object
        shore = [c for c in cells if c not in core]
        if not shore:
            raise SystemExit("the objects alone cover more than %d tiles" % count)
        least = min(neighbours(c) for c in shore)
        choice = sorted(c for c in shore if neighbours(c) == least)
        cells.remove(choice[rng.below(len(choice))])
    return sorted(cells, key=lambda c: (c[1], c[0]))


# Neighbour bits clockwise from north: N, NE, E, SE, S, SW, W, NW.
NEIGHBOURS = ((0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1))


def canonical(mask):
    """A corner neighbour matters only when both edge neighbours beside it are land."""
    for corner in (1, 3, 5, 7):
        if not mask & (1 << (corner - 1)) or not mask & (1 << ((corner + 1) % 8)):
            mask &= ~(1 << corner)
    return mask


# The land image's first cells, in this order, show each border with the water (tools/art draws
# them the same way); the cells after them are inland variants.
BORDERS = sorted({canonical(m) for m in range(256)})


def tile_records(cells, background, size, tile):
    """Tiles taking from the land image the cell that shows their border with the water: land beyond
    the room's sides counts as land, so shores run only where the water is."""
    columns, rows = size[0] // tile, size[1] // tile
    land = set(cells)
    records = []
    for cx, cy in cells:
        mask = 0
        for bit, (dx, dy) in enumerate(NEIGHBOURS):
            x, y = cx + dx, cy + dy
            if not 0 <= x < 240 // tile or (x, y) in land:
                mask |= 1 << bit
        k = BORDERS.index(canonical(mask))
        if k == len(BORDERS) - 1:
            k += (cx * 7 + cy * 13 + (cx * cy) % 5) % (columns * rows - k)
        records.append({"background": background, "x": cx * tile, "y": cy * tile,
                        "source": [(k % columns) * tile, (k // columns) * tile, tile, tile]})
    return records


def ordered(field, kinds):
    """Instances by kind in the given order, each kind in the order the scrolling view meets it."""
    out = []
    for kind in kinds:
        spots = sorted(((x, y) for o, x, y in field.placed if o == kind), key=lambda p: (-p[1], p[0]))
        out += [(kind, x, y) for x, y in spots]
    return out


# ---- fixed placements ----

STAGE1 = [  # y, object, xs (highest y first)
    (1760, "obj_tank", [24]), (1720, "obj_tank", [24]), (1616, "obj_tank", [144]),
    (1568, "obj_tank", [116]), (1552, "obj_tank", [84]), (1408, "obj_bigtank", [32]),
    (1328, "obj_tank", [140, 220]), (1312, "obj_medalgen", [180]), (1224, "obj_tank", [176]),
    (1160, "obj_tank", [40]), (1120, "obj_tank", [120, 152, 180]), (1024, "obj_tank", [76]),
    (968, "obj_medalgen", [40]), (960, "obj_tank", [220]), (920, "obj_tank", [76, 124]),
    (776, "obj_tank", [32]), (756, "obj_bigtank", [180]), (616, "obj_tank", [84]),
    (288, "obj_building", [124]),
]

STAGE4_GENERATORS = [(24, 8904), (112, 8504), (216, 8104), (16, 8896), (128, 8504), (96, 8504),
                     (112, 8520), (112, 8488), (232, 8104), (224, 8760), (40, 8096), (112, 7912),
                     (192, 7776)]


def stage1_instances():
    by_kind = {}
    for y, obj, xs in STAGE1:
        for x in xs:
            by_kind.setdefault(obj, []).append((obj, x, y))
    return [i for kind in ("obj_tank", "obj_bigtank", "obj_building", "obj_medalgen") for i in by_kind[kind]]


def stage6_instances():
    spots = []
    for y in (19464, 19432, 19400, 19368, 19336, 19304, 19272, 19240):
        spots += [("obj_box1", 104, y), ("obj_box1", 136, y)]
    for y in (19424, 19280):
        spots += [("obj_bigtank4", 24, y), ("obj_bigtank3", 72, y), ("obj_bigtank3", 168, y),
                  ("obj_bigtank4", 216, y)]
    for y in (19376, 19328):
        spots += [("obj_bigtank4", 24, y), ("obj_bigtank4", 216, y)]
    spots += [("obj_bigtank3", 72, 19352), ("obj_bigtank3", 168, 19352)]
    spots += [("obj_box1", x, 18656) for x in range(16, 225, 16)]
    spots += [("obj_box1", x, 15552) for x in range(8, 233, 16)]
    for y in (15488, 15328):
        spots += [("obj_bigtank3", 40, y), ("obj_bigtank3", 200, y)]
    spots += [("obj_bigtank", 120, 15408)]
    spots += [("obj_bigtank", 40, 15216), ("obj_bigtank4", 120, 15216), ("obj_bigtank", 200, 15216)]
    for y in (15088, 14896):
        spots += [("obj_bigtank", 40, y), ("obj_bigtank3", 120, y), ("obj_bigtank", 200, y)]
    spots += [("obj_bigtank3", 40, 14992), ("obj_bigtank", 120, 14992), ("obj_bigtank3", 200, 14992)]
    field = Field()
    field.placed = spots
    return ordered(field, ["obj_bigtank4", "obj_bigtank3", "obj_box1", "obj_bigtank"])


# ---- room records ----

# slot: (background, visible, foreground, x, y, tiling, hspeed, vspeed); tiling "both", "h", "v", "none"
BACKGROUNDS = {
    "rm_init": {0: (None, True, False, 0, 0, "both", 0, 0)},
    "rm_menu": {0: ("bkg_sky", True, False, 0, 0, "both", 0, 0),
                1: ("bkg_clouds", False, False, 0, 128, "h", 1, 0),
                2: ("bkg_clouds", False, False, 0, 192, "h", 2, 0),
                3: ("bkg_brickwall", True, False, 0, 0, "h", 0, 0),
                4: ("bkg_black", True, False, 0, 0, "both", 0, 0),
                6: ("bkg_white", False, False, 0, 0, "both", 0, 0)},
    "rm_end": {0: ("bkg_st2water", True, False, 0, 0, "both", 0, 1),
               1: ("bkg_st3water", True, False, 0, 0, "both", 0, 2),
               5: ("bkg_black", True, True, 0, 0, "both", 0, 0)},
    "rm_shipselect": {0: ("bkg_back45", True, False, 0, 0, "both", 1, 1),
                      2: ("bkg_rightcover", False, False, 120, 0, "none", 1, 0)},
    "rm_tutorial": {0: ("bkg_st3water", True, False, 0, 0, "both", 0, 0)},
    "rm_test1": {0: ("bkg_st5parallax", True, False, 0, 0, "v", 0, 0),
                 1: ("bkg_st5bosslayer", False, False, 0, 0, "v", 0, 0),
                 2: ("bkg_st2boss", False, False, 0, 0, "v", 0, 0)},
    "rm_test2": {0: ("bkg_bossbkg", True, False, 0, 0, "both", 0, 0),
                 6: ("bkg_white", False, False, 0, 0, "both", 0, 0)},
    "rm_stage1": {0: ("bkg_ST1citybkg", True, False, 0, -736, "both", 0, 0),
                  1: ("bkg_st1dome", True, False, -60, 1920, "h", 0, 0),
                  6: ("bkg_white", False, False, 0, 0, "both", 0, 0)},
    "rm_stage2": {0: ("bkg_deepwater", True, False, 0, 0, "both", 1, 1),
                  1: ("bkg_st2water", True, False, 0, 0, "both", 0, 0),
                  2: ("bkg_st2water", True, False, 0, 0, "both", 0, 0),
                  3: ("bkg_st2trans", False, False, 0, 7872, "h", 0, 1),
                  4: ("bkg_st2boss", True, False, 0, 0, "h", 0, 0)},
    "rm_stage3": {0: ("bkg_st3water", True, False, 0, 0, "both", 0, 1),
                  1: ("bkg_st2water", False, False, 0, 32, "both", 0, 2),
                  3: (None, True, False, 0, 0, "both", 0, 1),
                  4: ("bkg_st3intro", False, False, 0, 11800, "h", 0, 1)},
    "rm_stage4": {0: ("bkg_st2water", True, False, 0, 0, "both", 0, 4),
                  1: ("bkg_st3water", True, False, 64, 64, "both", 0, 0),
                  2: ("bkg_st3water", True, False, 0, 0, "both", 0, 0),
                  3: ("bkg_st2water", True, False, 48, 0, "both", 0, 0),
                  4: ("bkg_st4", True, False, 0, 7200, "none", 0, 0)},
    "rm_stage5": {0: ("bkg_st5parallax", True, False, 0, 0, "both", 0, 2),
                  1: ("bkg_pipes", False, False, 0, 0, "both", 0, 0),
                  2: ("bkg_st3water", False, False, 0, 0, "both", 0, 0),
                  3: ("bkg_st2water", False, False, 48, 0, "both", 0, 0),
                  4: ("bkg_st5a", True, False, 0, 1920, "none", 0, 0),
                  5: ("bkg_st5intro", True, False, 60, 9248, "h", 0, 0)},
    "rm_stage6": {0: ("bkg_st3water", True, False, 0, 0, "both", 0, 0),
                  1: ("bkg_st2water", True, False, 0, 0, "both", 0, 0),
                  2: ("bkg_water", True, False, 0, 0, "both", 0, 0),
                  3: ("bkg_st6tube", True, False, 0, 0, "both", 0, 0),
                  4: ("bkg_st6", True, False, 0, 12288, "h", 0, 0),
                  5: ("bkg_st62", True, False, 0, 0, "h", 0, 0)},
    "rm_stage7": {0: ("bkg_nightcitynew", True, False, 0, 0, "both", 0, 4),
                  1: ("bkg_st5bosslayer", False, False, 0, 0, "both", 0, 5)},
    "rm_bossrush": {0: ("bkg_nightcityalternate", True, False, 0, 0, "both", 0, 4),
                    1: ("bkg_st5bosslayer", False, False, 0, 0, "both", 0, 5)},
    "rm_bossrushEX": {0: ("bkg_nightcityalternate", True, False, 0, 0, "both", 0, 4),
                      1: ("bkg_st5bosslayer", False, False, 0, 0, "both", 0, 5)},
}


def rooms():
    """(name, width, height, colour, view top, instances) in room order."""
    return [
        ("rm_init", 240, 320, BLACK, 0, [("obj_init", 0, 0)]),
        ("rm_menu", 240, 320, BLACK, 0, [("obj_ctrl_menu", 0, 0)]),
        ("rm_end", 240, 320, BLACK, 0, [("obj_ctrl_endQZ", 0, 0)]),
        ("rm_shipselect", 240, 320, BLACK, 0, [("obj_shipselect", 0, 0)]),
        ("rm_tutorial", 240, 320, BLACK, 0, [("obj_ctrl_game", 120, 240), ("obj_ctrl_tutorial", 0, 0)]),
        ("rm_test1", 240, 320, BLACK, 0, [("obj_ctrl_test1", 0, 0), ("obj_ctrl_game", 112, 224)]),
        ("rm_test2", 240, 640, BLACK, 320, [("obj_ctrl_game", 112, 544), ("obj_ctrl_test2", 0, 320)]),
        ("rm_stage1", 240, 2400, GREY, 2080,
         [("obj_ctrl_game", 112, 2320), ("obj_ctrl_st1", 0, 2080)] + stage1_instances()),
        ("rm_stage2", 240, 8192, BLACK, 2480,
         [("obj_ctrl_st2", 0, 7872), ("obj_ctrl_game", 112, 8096)] +
         ordered(layout_stage2(), ["obj_tank", "obj_tank2", "obj_bigtank2"])),
        ("rm_stage3", 240, 12800, GREY, 12480,
         [("obj_ctrl_st3", 0, 12160), ("obj_ctrl_game", 112, 12336)] +
         ordered(layout_stage3(), ["obj_turret", "obj_box1", "obj_tank2", "obj_bigtank2"]) +
         [("obj_battleshipfake", 120, 288)]),
        ("rm_stage4", 240, 9600, BLACK, 0,
         [("obj_ctrl_game", 112, 9520), ("obj_ctrl_st4", 0, 9344)] +
         [("obj_medalgen", x, y) for x, y in STAGE4_GENERATORS] +
         [("obj_ufofake", 120, 7280), ("obj_fish", 112, 8504)]),
        ("rm_stage5", 240, 9600, BLACK, 0,
         [("obj_ctrl_game", 112, 9456), ("obj_ctrl_st5", 0, 9280)] +
         ordered(layout_stage5(), ["obj_box1", "obj_bigtank2", "obj_tank2", "obj_tank", "obj_bigtank3",
                                   "obj_bigtank4"])),
        ("rm_stage6", 240, 20480, GREY, 0,
         [("obj_ctrl_st6", 0, 19936), ("obj_ctrl_game", 112, 20128)] + stage6_instances()),
        ("rm_stage7", 240, 320, BLACK, 0, [("obj_ctrl_game", 112, 224), ("obj_ctrl_st7", 0, 0)]),
        ("rm_bossrush", 240, 320, BLACK, 0, [("obj_ctrl_game", 112, 224), ("obj_ctrl_bossrush", 0, 0)]),
        ("rm_bossrushEX", 240, 320, BLACK, 0,
         [("obj_ctrl_game", 112, 224), ("obj_ctrl_bossrushEX", 0, 0)]),
    ]


def read_index(path):
    names = []
    if os.path.exists(path):
        for line in open(path):
            line = line.split("#")[0].strip()
            if line:
                names.append(line)
    return names


def background_slots(room, known):
    slots = []
    table = BACKGROUNDS.get(room, {})
    for slot in range(8):
        if slot not in table:
            slots.append({"visible": False})
            continue
        image, visible, foreground, x, y, tiling, hspeed, vspeed = table[slot]
        entry = {"visible": visible}
        if foreground:
            entry["foreground"] = True
        if image is not None and image in known:
            entry["background"] = image
        entry.update({"x": x, "y": y, "tile_h": tiling in ("both", "h"), "tile_v": tiling in ("both", "v"),
                      "hspeed": hspeed, "vspeed": vspeed})
        slots.append(entry)
    return slots


def read_size(data, background):
    with open(os.path.join(data, "backgrounds", background + ".json")) as f:
        return json.load(f).get("size")


def room_tiles(name, instances, data, known_backgrounds):
    if name not in TILE_LAYERS:
        return []
    count, kinds, background, tile = TILE_LAYERS[name]
    size = read_size(data, background) if background in known_backgrounds else None
    if size is None:
        print("%s: no tiles until %s exists with a size" % (name, background))
        return []
    return tile_records(land_tiles(instances, kinds, count, len(name) + count, tile), background, size, tile)


def room_record(name, width, height, colour, view_y, instances, known_backgrounds, tiles):
    views = [{"visible": True, "view": [0, view_y, VIEW_W, VIEW_H], "port": [0, 0, VIEW_W, VIEW_H]}]
    views += [{"visible": False} for _ in range(7)]
    return {
        "width": width,
        "height": height,
        "speed": 60,
        "colour": colour,
        "show_colour": True,
        "creation_code": True,
        "views_enabled": True,
        "backgrounds": background_slots(name, known_backgrounds),
        "views": views,
        "instances": [{"object": o, "x": x, "y": y} for o, x, y in instances],
        "tiles": tiles,
    }


def write_json(path, value):
    # One placed instance or slot a line keeps the long rooms readable.
    with open(path, "w") as out:
        out.write(compact(value) + "\n")


def compact(value, indent=""):
    if isinstance(value, dict) and any(isinstance(v, (list, dict)) for v in value.values()):
        inner = indent + "  "
        items = ['%s%s: %s' % (inner, json.dumps(k), compact(v, inner)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + indent + "}"
    if isinstance(value, list) and any(isinstance(v, dict) for v in value):
        inner = indent + "  "
        return "[\n" + ",\n".join(inner + json.dumps(v) for v in value) + "\n" + indent + "]"
    return json.dumps(value)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default="data")
    args = parser.parse_args()
    known = set(read_index(os.path.join(args.data, "backgrounds", "index.txt")))
    folder = os.path.join(args.data, "rooms")
    os.makedirs(folder, exist_ok=True)
    table = rooms()
    with open(os.path.join(folder, "index.txt"), "w") as out:
        out.write("# The rooms; the position in this list is the room index. Written by "
                  "tools/rooms/generate_rooms.py.\n")
        for name, *_ in table:
            out.write(name + "\n")
    for name, width, height, colour, view_y, instances in table:
        tiles = room_tiles(name, instances, args.data, known)
        write_json(os.path.join(folder, name + ".json"),
                   room_record(name, width, height, colour, view_y, instances, known, tiles))


if __name__ == "__main__":
    main()
