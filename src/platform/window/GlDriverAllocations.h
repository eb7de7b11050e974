#pragma once
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The GL driver keeps a few allocations of its shader compiles (at link, and
// again on the first draws of each kind) until the process ends; they are not
// ours to free, so the leak check does not count what is allocated while one
// of these lives.
struct GlDriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    GlDriverAllocations() {
        __lsan_disable();
    }
    ~GlDriverAllocations() {
        __lsan_enable();
    }
    GlDriverAllocations(const GlDriverAllocations&) = delete;
    GlDriverAllocations& operator=(const GlDriverAllocations&) = delete;
#endif
};
