/*
 * Finds instances by bounding box or line without testing each one. Every internal branch holds
 * the cover of its child, so a search skips a whole subtree whose cover it misses, and insert and
 * remove must keep those covers right on their way back up. Leaves are at level 0 and the tree
 * grows and shrinks at the root, which keeps all leaves at the same depth. Nodes come from the
 * tree's pool and go with it; the instances are only pointed at.
 */
#include "engine/object/rtree.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kPageNodes = 1024;

// Plain differences, without the extra 1 of inclusive sides: a box from x 10 to x 10 has area 0
// whatever its height. The value only ranks choices, so this does not affect which boxes a search
// finds.
float area(const RTreeRect& r) {
    return float(r.maxx - r.minx) * float(r.maxy - r.miny);
}

// Needs at least one branch; cover checks for an empty root before calling it.
RTreeRect node_cover(const RTree::Node* node) {
    RTreeRect r = node->branches[0].rect;
    for (int32_t i = 1; i < node->count; ++i) r = rtree_combine(r, node->branches[i].rect);
    return r;
}

// The last branch fills the gap, so order is not kept and index now holds another branch. A caller
// must not carry on its loop as if nothing moved.
void disconnect(RTree::Node* node, int32_t index) {
    node->branches[index] = node->branches[node->count - 1];
    --node->count;
}

// Takes the branch that grows least, the smaller one on a tie. For {12,0,14,10}, a branch
// {0,0,10,10} grows from 100 to 140 and {20,0,30,10} from 100 to 180, so the first is chosen.
int32_t pick_branch(const RTreeRect& rect, const RTree::Node* node) {
    int32_t best = 0;
    float best_increase = 0, best_area = 0;
    for (int32_t i = 0; i < node->count; ++i) {
        const RTreeRect& cur = node->branches[i].rect;
        const float a = area(cur);
        const float increase = area(rtree_combine(rect, cur)) - a;
        if (i == 0 || increase < best_increase || (increase == best_increase && a < best_area)) {
            best = i;
            best_increase = increase;
            best_area = a;
        }
    }
    return best;
}

}  // namespace

RTreeRect rtree_combine(const RTreeRect& a, const RTreeRect& b) {
    return {std::min(a.minx, b.minx), std::min(a.miny, b.miny), std::max(a.maxx, b.maxx),
            std::max(a.maxy, b.maxy)};
}

bool rtree_overlap(const RTreeRect& a, const RTreeRect& b) {
    // Boxes that share only an edge or a corner overlap, as the sides are inclusive.
    return a.maxx >= b.minx && b.maxx >= a.minx && a.maxy >= b.miny && b.maxy >= a.miny;
}

RTree::Node* RTree::NodePool::allocate() {
    Node* node;
    // Released nodes are reused first; they form a list through the child pointer of their first
    // branch.
    if (free_ != nullptr) {
        node = free_;
        free_ = node->branches[0].child;
    } else {
        if (pages_.empty() || used_in_page_ == kPageNodes) {
            // Each page is its own allocation, so node pointers stay valid when pages_ grows.
            pages_.push_back(std::make_unique<Node[]>(kPageNodes));
            used_in_page_ = 0;
        }
        node = &pages_.back()[size_t(used_in_page_++)];
    }
    node->count = 0;
    // The caller must set the real level before the node joins the tree.
    node->level = -1;
    return node;
}

void RTree::NodePool::release(Node* node) {
    // Overwrites the first branch, so anything needed from it has to be read before the release.
    node->branches[0].child = free_;
    free_ = node;
}

RTree::NodePool::~NodePool() = default;

// Relies on pool_ being declared before root_, as members are built in that order.
RTree::RTree() : root_(pool_.allocate()) {
    root_->level = 0;
}

RTree::~RTree() = default;

RTreeRect RTree::cover() const {
    return root_->count > 0 ? node_cover(root_) : RTreeRect{0, 0, 0, 0};
}

int32_t RTree::count_entries() const {
    int32_t n = 0;
    std::vector<const Node*> stack{root_};
    while (!stack.empty()) {
        const Node* node = stack.back();
        stack.pop_back();
        if (node->level == 0)
            n += node->count;
        else
            for (int32_t i = 0; i < node->count; ++i) stack.push_back(node->branches[i].child);
    }
    return n;
}

void RTree::insert(const RTreeRect& rect, CInstance* data) {
    insert_at_level({rect, nullptr, data}, 0);
}

// Level 0 places an instance; a higher level puts a whole subtree back at the height it came from.
void RTree::insert_at_level(const Branch& branch, int32_t level) {
    Node* new_node = nullptr;
    if (!insert_rect(branch, root_, &new_node, level)) return;
    // The root was split, so a new root takes both halves and the tree gets one level higher.
    // Being empty, it has room for two branches, which is why no place for a split node is passed.
    Node* new_root = pool_.allocate();
    new_root->level = root_->level + 1;
    add_branch({node_cover(root_), root_, nullptr}, new_root, nullptr);
    add_branch({node_cover(new_node), new_node, nullptr}, new_root, nullptr);
    root_ = new_root;
}

// Answers true when this node was split, with the new sibling in new_node for the caller to
// attach.
bool RTree::insert_rect(const Branch& branch, Node* node, Node** new_node, int32_t level) {
    if (node->level > level) {
        const int32_t i = pick_branch(branch.rect, node);
        Node* other = nullptr;
        if (!insert_rect(branch, node->branches[i].child, &other, level)) {
            node->branches[i].rect = rtree_combine(branch.rect, node->branches[i].rect);
            return false;
        }
        // The split took branches away from the child, so its cover is measured again instead of
        // just widened. Attaching the sibling may split this node in turn.
        node->branches[i].rect = node_cover(node->branches[i].child);
        return add_branch({node_cover(other), other, nullptr}, node, new_node);
    }
    return add_branch(branch, node, new_node);
}

bool RTree::add_branch(const Branch& branch, Node* node, Node** new_node) {
    if (node->count < kMaxBranches) {
        node->branches[node->count++] = branch;
        return false;
    }
    split_node(node, branch, new_node);
    return true;
}

// Shares 7 branches, the 6 of a full node and the new one, between the node and a new sibling.
void RTree::split_node(Node* node, const Branch& branch, Node** new_node) {
    constexpr int32_t total = kMaxBranches + 1;
    Branch all[total];
    for (int32_t i = 0; i < kMaxBranches; ++i) all[i] = node->branches[i];
    all[kMaxBranches] = branch;
    int32_t group[total];
    float areas[total];
    for (int32_t i = 0; i < total; ++i) {
        group[i] = -1;
        areas[i] = area(all[i].rect);
    }
    // Seeds: the pair wasting the most area.
    int32_t seed0 = 0, seed1 = 1;
    float worst = 0;
    // Waste can be negative, so the first pair is taken whatever its value: two equal boxes of
    // area 100 give 100 - 100 - 100 = -100, below the starting 0.
    bool first = true;
    for (int32_t a = 0; a < total - 1; ++a)
        for (int32_t b = a + 1; b < total; ++b) {
            const float waste = area(rtree_combine(all[a].rect, all[b].rect)) - areas[a] - areas[b];
            if (first || waste > worst) {
                worst = waste;
                seed0 = a;
                seed1 = b;
                first = false;
            }
        }
    int32_t count[2] = {1, 1};
    RTreeRect cover[2] = {all[seed0].rect, all[seed1].rect};
    group[seed0] = 0;
    group[seed1] = 1;
    const auto classify = [&](int32_t i, int32_t g) {
        group[i] = g;
        cover[g] = rtree_combine(cover[g], all[i].rect);
        ++count[g];
    };
    // 7 - 2 = 5: once a group has 5, whatever is left must go to the other for it to reach the
    // minimum of 2.
    const int32_t limit = total - kMinBranches;
    while (count[0] + count[1] < total && count[0] < limit && count[1] < limit) {
        // Below any difference, so that a branch is chosen even when all differences are 0.
        float biggest = -1;
        int32_t chosen = -1, better = 0;
        for (int32_t i = 0; i < total; ++i) {
            if (group[i] != -1) continue;
            const float g0 = area(rtree_combine(all[i].rect, cover[0])) - area(cover[0]);
            const float g1 = area(rtree_combine(all[i].rect, cover[1])) - area(cover[1]);
            // The branch with the strongest preference goes first. If it would grow group 0 by 10
            // and group 1 by 40, the difference is 30 in favour of group 0. Equal differences
            // favour the group with fewer branches.
            float diff = g1 - g0;
            int32_t g = 0;
            if (diff < 0) {
                diff = -diff;
                g = 1;
            }
            if (diff > biggest) {
                biggest = diff;
                chosen = i;
                better = g;
            } else if (diff == biggest && count[g] < count[better]) {
                chosen = i;
                better = g;
            }
        }
        classify(chosen, better);
    }
    if (count[0] + count[1] < total) {
        // Reached with counts of 5 and 1, so the one branch left makes it 5 and 2.
        const int32_t rest = count[0] >= limit ? 1 : 0;
        for (int32_t i = 0; i < total; ++i)
            if (group[i] == -1) classify(i, rest);
    }
    Node* other = pool_.allocate();
    other->level = node->level;
    // The node is refilled in place from the copies in all, so its parent's pointer to it stays
    // good.
    node->count = 0;
    for (int32_t i = 0; i < total; ++i) {
        Node* target = group[i] == 0 ? node : other;
        target->branches[target->count++] = all[i];
    }
    *new_node = other;
}

// The rect only guides the descent: it must overlap the covers above the entry, while the leaf
// compares just the data pointer. If the same data was inserted twice, one entry goes per call.
bool RTree::remove(const RTreeRect& rect, CInstance* data) {
    std::vector<Node*>& detached = detached_;
    detached.clear();
    if (!remove_rect(rect, data, root_, detached)) return false;
    for (Node* node : detached) {
        // Branches of an underfilled node go back at that node's own level. The root is shortened
        // only afterwards, so each of those levels still exists.
        for (int32_t i = 0; i < node->count; ++i) insert_at_level(node->branches[i], node->level);
        pool_.release(node);
    }
    if (root_->count == 1 && root_->level > 0) {
        // The child is read before the release, which overwrites that pointer.
        Node* child = root_->branches[0].child;
        pool_.release(root_);
        root_ = child;
    }
    return true;
}

bool RTree::remove_rect(const RTreeRect& rect, CInstance* data, Node* node, std::vector<Node*>& detached) {
    if (node->level > 0) {
        for (int32_t i = 0; i < node->count; ++i) {
            // Covers may overlap, so a branch that does not lead to the data is passed over and
            // the next one tried.
            if (!rtree_overlap(rect, node->branches[i].rect)) continue;
            Node* child = node->branches[i].child;
            if (!remove_rect(rect, data, child, detached)) continue;
            if (child->count >= kMinBranches) {
                // Shrinks the cover to what is left, one level at a time as the calls return.
                node->branches[i].rect = node_cover(child);
            } else {
                // Fewer than 2 branches left: the child is taken out whole, and remove puts its
                // branches back elsewhere.
                detached.push_back(child);
                disconnect(node, i);
            }
            return true;
        }
        return false;
    }
    for (int32_t i = 0; i < node->count; ++i)
        if (node->branches[i].data == data) {
            disconnect(node, i);
            return true;
        }
    return false;
}

int32_t RTree::search_rect(const RTreeRect& rect, Callback callback, void* context) const {
    int32_t hits = 0;
    search_node(root_, rect, hits, callback, context);
    return hits;
}

// False means a callback stopped the search, and each level passes it up at once. The hit that
// stopped it is counted. A callback must not insert or remove, since that moves branches under
// this loop.
bool RTree::search_node(const Node* node, const RTreeRect& rect, int32_t& hits, Callback callback,
                        void* context) const {
    for (int32_t i = 0; i < node->count; ++i) {
        const Branch& b = node->branches[i];
        if (!rtree_overlap(b.rect, rect)) continue;
        if (node->level > 0) {
            if (!search_node(b.child, rect, hits, callback, context)) return false;
        } else {
            ++hits;
            if (!callback(b.data, context)) return false;
        }
    }
    return true;
}

int32_t RTree::search_line(float x0, float y0, float dx, float dy, Callback callback, void* context) const {
    int32_t hits = 0;
    search_line_node(root_, x0, y0, dx, dy, hits, callback, context);
    return hits;
}

bool RTree::search_line_node(const Node* node, float x0, float y0, float dx, float dy, int32_t& hits,
                             Callback callback, void* context) const {
    // With dx >= 0, x0 is the left end and x1 the right, as the tests below assume.
    const double x1 = double(x0) + dx, y1 = double(y0) + dy;
    for (int32_t i = 0; i < node->count; ++i) {
        const Branch& b = node->branches[i];
        const RTreeRect& r = b.rect;
        // Compares the line's own bounding box first. The + 1 counts the last pixel in full: a
        // maxx of 10 reaches up to, but not including, 11.
        if (!(x0 < double(r.maxx) + 1 && r.minx <= x1 && std::min(double(y0), y1) < double(r.maxy) + 1 &&
              r.miny <= std::max(double(y0), y1)))
            continue;
        // A vertical line has no slope to divide for; 0 stands in.
        const double slope = dx != 0 ? double(dy) / dx : 0.0;
        // The line's height where it enters and leaves the box's x range. For box {10,0,20,10} and
        // a line from (0,0) to (20,40), the slope is 2, so it enters at 20 and ends at 40; both
        // are at least 11 and the box is skipped, though the bounding boxes overlap.
        const double enter = x0 < r.minx ? y0 + (r.minx - double(x0)) * slope : double(y0);
        const double leave = x1 > r.maxx ? y0 + (r.maxx - double(x0)) * slope : y1;
        if ((enter < r.miny && leave < r.miny) ||
            (enter >= double(r.maxy) + 1 && leave >= double(r.maxy) + 1))
            continue;
        if (node->level > 0) {
            if (!search_line_node(b.child, x0, y0, dx, dy, hits, callback, context)) return false;
        } else {
            ++hits;
            if (!callback(b.data, context)) return false;
        }
    }
    return true;
}
