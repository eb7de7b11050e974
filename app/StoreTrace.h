#pragma once
#include <filesystem>
#include <memory>

#include "platform/store/PrefsStore.h"

// QA: wraps the progress store so that every change and every commit's answer
// is appended to `file` as one JSON line, written straight to the kernel so a
// killed game leaves every line it wrote. A change is written before the store
// takes it, so whatever reaches the disk is in the trace. A kill test reads it to know which
// values were committed before the kill. Throws PrefsStoreError when the file
// cannot be opened.
std::unique_ptr<PrefsStore> TracedStore(std::unique_ptr<PrefsStore> inner,
                                        const std::filesystem::path& file);
