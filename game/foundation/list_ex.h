#pragma once
// List helpers. ListWrapper lets a list of lists be kept as designer data: the outer list holds
// wrappers, each wrapping one inner list.

#include <vector>

#include "engine/core/fields.h"

namespace sniper::Extensions {

class List_Ex {
public:
    template <class T>
    struct ListWrapper {
        std::vector<T> listWrapper;

        void Reflect(engine::Fields& f) { f("listWrapper", listWrapper); }
    };
};

}  // namespace sniper::Extensions
