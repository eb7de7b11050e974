#pragma once
#include <sys/types.h>
#include <string>

// An X server of its own for window tests: Xvfb on a free display, 1280x720x24,
// with DISPLAY pointing at it while it runs. Stopped (and DISPLAY put back) by
// the destructor.
class VirtualDisplay {
  public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // False and why when no server could be started (Xvfb missing, no answer).
    bool Start(std::string& error);
    void Stop();
    const std::string& name() const { return name_; }  // ":N"

    // One server for the whole test program, started on first use.
    static VirtualDisplay* Shared(std::string& error);

  private:
    pid_t pid_ = -1;
    std::string name_;
    std::string oldDisplay_;
    bool hadDisplay_ = false;
};
