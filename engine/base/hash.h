#pragma once
// Integer-keyed chained hash table with a fixed power-of-two bucket count. Nodes are
// memory-manager blocks; a key may be present more than once (insert does not look).

#include <cstdint>

#include "engine/base/memory_manager.h"

// What happens to a value when its node goes.
enum HashDisposal : int32_t {
    kHashKeepValue = 0,
    kHashDeleteValue = 1,       // destructor and free
    kHashFreeValue = 2,         // MemFree
    kHashDestroyFreeValue = 3,  // destructor, then MemFree
};

template <class T>
class Hash {
public:
    struct Node {
        Node* previous;
        Node* next;
        int32_t key;
        T* value;
    };
    struct Bucket {
        Node* first;
        Node* last;
    };

    // Walks every node, bucket by bucket; at the end bucket is -1 and node null.
    class Iterator {
    public:
        explicit Iterator(const Hash& table) : table_(&table) { Settle(); }
        bool Done() const { return node_ == nullptr; }
        T* Value() const { return node_ != nullptr ? node_->value : nullptr; }
        int32_t Key() const { return node_ != nullptr ? node_->key : 0; }
        int32_t BucketIndex() const { return bucket_; }
        void Next() {
            if (node_ == nullptr) return;
            node_ = node_->next;
            if (node_ == nullptr) {
                ++bucket_;
                Settle();
            }
        }

    private:
        void Settle() {
            while (bucket_ <= table_->mask && table_->buckets[bucket_].first == nullptr) ++bucket_;
            if (bucket_ > table_->mask) {
                bucket_ = -1;
                node_ = nullptr;
            } else {
                node_ = table_->buckets[bucket_].first;
            }
        }

        const Hash* table_;
        int32_t bucket_ = 0;
        Node* node_ = nullptr;
    };

    // bucket_count is a power of two.
    explicit Hash(int32_t bucket_count) : mask(bucket_count - 1) {
        buckets =
            static_cast<Bucket*>(MemAlloc(sizeof(Bucket) * size_t(bucket_count), __FILE__, __LINE__, true));
    }
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;
    // Owners clear with their disposal mode first; remaining values are kept.
    ~Hash() {
        clear(kHashKeepValue);
        MemFree(buckets);
    }

    void insert(int32_t key, T* value) {
        auto* node = static_cast<Node*>(MemAlloc(sizeof(Node), __FILE__, __LINE__, true));
        node->key = key;
        node->value = value;
        Bucket& bucket = buckets[key & mask];
        node->previous = bucket.last;
        if (bucket.last != nullptr)
            bucket.last->next = node;
        else
            bucket.first = node;
        bucket.last = node;
        ++count;
    }

    T* find(int32_t key) const {
        for (Node* node = buckets[key & mask].first; node != nullptr; node = node->next)
            if (node->key == key) return node->value;
        return nullptr;
    }

    bool remove(int32_t key, HashDisposal mode) {
        Bucket& bucket = buckets[key & mask];
        for (Node* node = bucket.first; node != nullptr; node = node->next) {
            if (node->key != key) continue;
            if (node->previous != nullptr)
                node->previous->next = node->next;
            else
                bucket.first = node->next;
            if (node->next != nullptr)
                node->next->previous = node->previous;
            else
                bucket.last = node->previous;
            Dispose(node, mode);
            --count;
            return true;
        }
        return false;
    }

    void clear(HashDisposal mode) {
        for (int32_t b = mask; b >= 0; --b) {
            Node* node = buckets[b].first;
            buckets[b] = Bucket{nullptr, nullptr};
            while (node != nullptr) {
                Node* next = node->next;
                Dispose(node, mode);
                --count;
                node = next;
            }
        }
    }

    Bucket* buckets = nullptr;
    int32_t mask;
    int32_t count = 0;

private:
    static void Dispose(Node* node, HashDisposal mode) {
        T* value = node->value;
        switch (mode) {
            case kHashKeepValue:
                break;
            case kHashDeleteValue:
                delete value;
                break;
            case kHashFreeValue:
                MemFree(value);
                break;
            case kHashDestroyFreeValue:
                if (value != nullptr) value->~T();
                MemFree(value);
                break;
        }
        MemFree(node);
    }
};
