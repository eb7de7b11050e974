#pragma once
#include <filesystem>
#include <ostream>

// `hunt reminders`: lists the reminders pending in a data folder's notification
// schedule, one line each. 0 done (also when none is pending); 1 a schedule that
// cannot be read.
int RunReminders(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);
