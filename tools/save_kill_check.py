#!/usr/bin/env python3
"""Kills two copies of the game at once, many times, while both are saving, and checks that every
save file left behind (in the shared save folder and beside the shared program) is whole.

Both copies run headless from one program folder with one save folder. Their play script goes
from the title into the options, saves the settings once by leaving them, then in the MISC page
resets the high scores and the settings again and again: every reset writes its file and its copy
beside the program. At a random moment both copies are killed with SIGKILL; the files are checked
before the next round starts, which now and then removes a save folder file so that the starts
bring its copy in or write it anew.

    tools/save_kill_check.py [--build build] [--rounds 400] [--seed 1]
"""

import argparse
import base64
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HISCORE = ("score.qzr", "Vk7Rq2TzHs9WbLc4NpXe1MdYu6G",
           "Skyward Barrage hiscore tables written by this game v1.", 80)
PROGRESS = ("unlock.qzr", "Pf3JwZ8nKa5QrTy0BvEc2LhXs7D",
            "Skyward Barrage unlock progress written by the game v1.", 28)
REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def decipher(line, key):
    """One line of an enciphered save file: Base64, then RC4 under the key."""
    data = base64.b64decode(line + "=" * (-len(line) % 4), validate=True)
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + ord(key[i % len(key)])) & 255
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for byte in data:
        i = (i + 1) & 255
        j = (j + s[i]) & 255
        s[i], s[j] = s[j], s[i]
        out.append(byte ^ s[(s[i] + s[j]) & 255])
    return out.decode("latin-1")


def settings_keys():
    """The (section, key) pairs every saved settings file holds, as the game's table lists them."""
    with open(os.path.join(REPO, "game/boot/scripts/settings_file.cpp"), encoding="utf-8") as f:
        pairs = re.findall(r'\{"(\w+)", "(\w+)", var::', f.read())
    return [(section, key) for section, key in pairs if key != "joy_pref"]


def save_file_fault(data, kind):
    """Why an enciphered save file is not whole, or None."""
    _, key, phrase, rows = kind
    lines = data.decode("latin-1").split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    if len(lines) != rows + 1:
        return "%d lines, not %d" % (len(lines), rows + 1)
    try:
        if decipher(lines[0], key) != phrase:
            return "the check line is wrong"
        for n, line in enumerate(lines[1:], 2):
            text = decipher(line, key)
            if not text or len(text) > 24 or not text.isprintable():
                return "line %d holds %r" % (n, text[:40])
    except ValueError as error:
        return "not Base64: %s" % error
    return None


def settings_fault(data, keys):
    section, found = None, set()
    for line in data.decode("latin-1").splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1]
        elif "=" in line and section is not None:
            found.add((section, line.split("=", 1)[0]))
    missing = [k for k in keys if k not in found]
    return "%d keys missing, first %s" % (len(missing), missing[0]) if missing else None


def check_folder(folder, keys):
    """Faults of the files in one folder, and the count of temporary files left."""
    faults, parts = [], 0
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        path = os.path.join(folder, name)
        if ".part" in name:
            parts += 1
            continue
        if os.path.islink(path) or not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            data = f.read()
        fault = None
        if name == HISCORE[0]:
            fault = save_file_fault(data, HISCORE)
        elif name == PROGRESS[0]:
            fault = save_file_fault(data, PROGRESS)
        elif name == "config.ini":
            fault = settings_fault(data, keys)
        if fault:
            faults.append("%s: %s" % (path, fault))
    return faults, parts


def taps(keys, start, spacing=10):
    lines = []
    for key in keys:
        lines += ["%d press %s" % (start, key), "%d release %s" % (start + 3, key)]
        start += spacing
    return lines, start


def play_script(steps):
    # The intro skipped, OPTIONS; EXIT CONFIG (the settings saved); OPTIONS again, MISC.
    lines, at = taps(["z"], 5)
    more, at = taps(["vk_down", "z"], 30)
    lines += more
    more, at = taps(["vk_up", "z"], at + 20)
    lines += more
    more, at = taps(["z", "vk_down", "vk_down", "vk_down", "vk_down", "z", "vk_down"], at + 20)
    lines += more
    # HIGH SCORE RESET, down, CONFIG RESET, up: each reset writes its file and its copy.
    while at < steps - 40:
        more, at = taps(["z", "vk_down", "z", "vk_up"], at, spacing=8)
        lines += more
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(REPO, "build"))
    parser.add_argument("--rounds", type=int, default=400)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--steps", type=int, default=800)
    parser.add_argument("--keep", action="store_true", help="keep the folder of the run")
    options = parser.parse_args()
    random.seed(options.seed)
    program = os.path.join(options.build, "skyward")
    if not os.access(program, os.X_OK):
        sys.exit("no program at %s (build first)" % program)
    keys = settings_keys()

    root = tempfile.mkdtemp(prefix="save_kill_")
    folder = os.path.join(root, "program")
    saves = os.path.join(root, "saves")
    os.makedirs(folder)
    os.makedirs(saves)
    for name in ("libnsfs.so", "libPVALP.so", "music.ini", "skyward"):
        if os.path.exists(os.path.join(options.build, name)):
            os.link(os.path.join(options.build, name), os.path.join(folder, name))
    if os.path.isdir(os.path.join(options.build, "music")):
        os.symlink(os.path.join(options.build, "music"), os.path.join(folder, "music"))
    script = os.path.join(root, "input.play")
    with open(script, "w") as f:
        f.write(play_script(options.steps))
    environment = dict(os.environ, XDG_DATA_HOME=saves, SDL_VIDEODRIVER="offscreen",
                       ALSOFT_DRIVERS="null")

    def start(n):
        return subprocess.Popen(
            [os.path.join(folder, "skyward"), "-headless", "-unpaced", "-play", script,
             "-tracefile", os.path.join(root, "trace%d.txt" % n), "-steps", str(options.steps)],
            cwd=root, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # One round undisturbed: how long the two copies take when nobody kills them.
    began = time.monotonic()
    copies = [start(1), start(2)]
    for copy in copies:
        copy.wait(timeout=600)
    whole_run = time.monotonic() - began
    print("two copies undisturbed: %.2f s for %d steps each" % (whole_run, options.steps))

    faults, kills_in_time, parts_left = [], 0, 0
    for round_number in range(1, options.rounds + 1):
        # Now and then a file of the save folder is gone, so that the starts bring its copy in.
        for name in (HISCORE[0], PROGRESS[0], "config.ini"):
            if random.random() < 0.2:
                try:
                    os.remove(os.path.join(saves, "SkywardBarrage", name))
                except FileNotFoundError:
                    pass
        copies = [start(1), start(2)]
        time.sleep(random.uniform(0.05, whole_run))
        alive = [copy for copy in copies if copy.poll() is None]
        for copy in alive:
            copy.send_signal(signal.SIGKILL)
        for copy in copies:
            copy.wait(timeout=60)
        kills_in_time += len(alive) == 2
        for place in (os.path.join(saves, "SkywardBarrage"), folder):
            found, parts = check_folder(place, keys)
            parts_left = parts
            faults += ["round %d: %s" % (round_number, fault) for fault in found]
        if round_number % 50 == 0:
            print("round %d: %d faults so far" % (round_number, len(faults)), flush=True)

    names = sorted(os.listdir(os.path.join(saves, "SkywardBarrage")))
    print("rounds: %d, both copies killed while running: %d" % (options.rounds, kills_in_time))
    print("save folder at the end: %s" % ", ".join(names))
    print("temporary files left by the kills: %d" % parts_left)
    print("files that were not whole: %d" % len(faults))
    for fault in faults[:20]:
        print("  " + fault)
    if options.keep:
        print("kept: %s" % root)
    else:
        shutil.rmtree(root, ignore_errors=True)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
