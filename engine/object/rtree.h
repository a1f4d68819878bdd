#pragma once
// A 2-D R-tree of instances by their bounding boxes (at most 6 branches per node, at least 2 below
// the root, quadratic split), with nodes pooled in pages of 1,024.

#include <cstdint>
#include <memory>
#include <vector>

class CInstance;

// Inclusive on every side.
struct RTreeRect {
    int32_t minx, miny, maxx, maxy;
};

class RTree {
public:
    static constexpr int kMaxBranches = 6;
    static constexpr int kMinBranches = 2;
    struct Node;
    struct Branch {
        RTreeRect rect;
        Node* child;      // internal nodes
        CInstance* data;  // leaves
    };
    struct Node {
        int32_t count;
        int32_t level;  // 0 leaf, -1 fresh from the pool
        Branch branches[kMaxBranches];
    };
    // Answers false to stop the search.
    using Callback = bool (*)(CInstance* hit, void* context);

    RTree();
    virtual ~RTree();
    RTree(const RTree&) = delete;
    RTree& operator=(const RTree&) = delete;

    void insert(const RTreeRect& rect, CInstance* data);
    // False when no leaf entry held the data.
    bool remove(const RTreeRect& rect, CInstance* data);
    // Number of hits; the search stops at the first callback that answers false.
    int32_t search_rect(const RTreeRect& rect, Callback callback, void* context) const;
    // The line from (x0, y0) to (x0 + dx, y0 + dy), dx >= 0.
    int32_t search_line(float x0, float y0, float dx, float dy, Callback callback, void* context) const;
    // The cover of the root's branches.
    RTreeRect cover() const;
    int32_t root_level() const { return root_->level; }
    // Leaf entries (tests).
    int32_t count_entries() const;

private:
    class NodePool {
    public:
        Node* allocate();
        void release(Node* node);
        ~NodePool();

    private:
        std::vector<std::unique_ptr<Node[]>> pages_;
        int32_t used_in_page_ = 0;
        Node* free_ = nullptr;
    };

    bool insert_rect(const Branch& branch, Node* node, Node** new_node, int32_t level);
    bool add_branch(const Branch& branch, Node* node, Node** new_node);
    void split_node(Node* node, const Branch& branch, Node** new_node);
    void insert_at_level(const Branch& branch, int32_t level);
    bool remove_rect(const RTreeRect& rect, CInstance* data, Node* node, std::vector<Node*>& detached);
    bool search_node(const Node* node, const RTreeRect& rect, int32_t& hits, Callback callback,
                     void* context) const;
    bool search_line_node(const Node* node, float x0, float y0, float dx, float dy, int32_t& hits,
                          Callback callback, void* context) const;

    NodePool pool_;
    Node* root_;
    // Nodes detached by a removal, kept to avoid an allocation per removal.
    std::vector<Node*> detached_;
};

// The rectangle covering both.
RTreeRect rtree_combine(const RTreeRect& a, const RTreeRect& b);
bool rtree_overlap(const RTreeRect& a, const RTreeRect& b);
