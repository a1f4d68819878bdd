#pragma once
// A list of instances kept as their places among the instance pool's slots (instance_pool::place_of),
// half the bytes of their addresses, and read as the instances. Every instance is made in the pool
// (CInstance's operator new), so every one has a place.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

#include "engine/object/instance_pool.h"

class CInstance;

class InstancePlaces {
public:
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = CInstance*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = CInstance*;
        Iterator() = default;
        explicit Iterator(const uint32_t* at) : at_(at) {}
        CInstance* operator*() const { return instance_at_place(*at_); }
        CInstance* operator[](difference_type n) const { return instance_at_place(at_[n]); }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) { return Iterator(at_++); }
        Iterator& operator--() {
            --at_;
            return *this;
        }
        Iterator operator--(int) { return Iterator(at_--); }
        Iterator& operator+=(difference_type n) {
            at_ += n;
            return *this;
        }
        Iterator& operator-=(difference_type n) {
            at_ -= n;
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(Iterator a, Iterator b) { return a.at_ - b.at_; }
        bool operator==(const Iterator&) const = default;
        auto operator<=>(const Iterator&) const = default;

    private:
        const uint32_t* at_ = nullptr;
    };

    size_t size() const { return places_.size(); }
    bool empty() const { return places_.empty(); }
    CInstance* operator[](size_t n) const { return instance_at_place(places_[n]); }
    Iterator begin() const { return Iterator(places_.data()); }
    Iterator end() const { return Iterator(places_.data() + places_.size()); }
    // The places themselves, for walks that find an instance's row from its place.
    const uint32_t* places() const { return places_.data(); }
    std::span<const uint32_t> place_span() const { return places_; }
    const std::vector<uint32_t>& place_vector() const { return places_; }
    // The instances as addresses, in list order: a copy that stays as it is while the list changes.
    std::vector<CInstance*> instances() const { return {begin(), end()}; }

    void push_back(const CInstance* instance) { places_.push_back(place_of_instance(instance)); }
    void append(const InstancePlaces& more) {
        places_.insert(places_.end(), more.places_.begin(), more.places_.end());
    }
    // Takes the instance's first entry off the list; nothing when it is not on it.
    void drop(const CInstance* instance);
    // Takes every instance for which leaves(instance) is true off the list, keeping the others' order.
    template <class Leaves>
    void erase_if(Leaves leaves) {
        std::erase_if(places_, [&](uint32_t place) { return leaves(instance_at_place(place)); });
    }
    void clear() { places_.clear(); }

private:
    std::vector<uint32_t> places_;
};

inline void InstancePlaces::drop(const CInstance* instance) {
    const uint32_t place = place_of_instance(instance);
    for (auto it = places_.begin(); it != places_.end(); ++it)
        if (*it == place) {
            places_.erase(it);
            return;
        }
}
