/*
 * Hands out object ids with an atomic fetch_add on a counter set from outside, so objects built on
 * different threads get different ids.
 */
#include "core/Object.h"

namespace {
std::atomic<std::atomic<int32_t>*> gIdSource{nullptr};
}

Object::Object() {
    std::atomic<int32_t>* counter = gIdSource.load(std::memory_order_acquire);
    if (counter != nullptr) mId = counter->fetch_add(1);
}

void Object::SetIdSource(std::atomic<int32_t>* counter) { gIdSource.store(counter, std::memory_order_release); }
