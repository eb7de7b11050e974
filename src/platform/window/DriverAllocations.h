#pragma once
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The window system and the GL driver keep some allocations until the process
// ends (at start-up, at shader links, on the first draws of each kind; some
// in a driver unloaded before the leak check could name it). They are not ours
// to free, so the leak check does not count what is allocated while one of
// these lives.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() {
        __lsan_disable();
    }
    ~DriverAllocations() {
        __lsan_enable();
    }
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
#else
    DriverAllocations() {}  // user-provided, so a guard is not an unused variable
#endif
};
