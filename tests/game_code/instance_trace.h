#pragma once
// What appeared on the field between two looks: the instances of an object (descendants included)
// created since the last look, in creation order.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game_code/game_fixture.h"

namespace game_test {

class NewInstances {
public:
    explicit NewInstances(const char* object) : object_(ObjectIndex(object)) { Take(); }
    std::vector<int> Take() {
        std::vector<int> fresh;
        int newest = last_;
        for (int i = 0;; ++i) {
            const double id = Call("instance_find", {double(object_), double(i)}).real;
            if (id < 0) break;
            if (id > last_) fresh.push_back(int(id));
            newest = std::max(newest, int(id));
        }
        last_ = newest;
        std::sort(fresh.begin(), fresh.end());
        return fresh;
    }

private:
    int object_;
    int last_ = 0;
};

// Instances by object name, in the order of the ids given.
inline std::vector<std::string> Names(const std::vector<int>& ids) {
    std::vector<std::string> names;
    for (const int id : ids) names.push_back(Text(Call("object_get_name", {Real(id, "object_index")})));
    return names;
}

}  // namespace game_test
