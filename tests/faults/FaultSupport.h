#pragma once
#include <array>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/PrefsStore.h"

// The progress record as the fault tests see it: its eleven values in save order.
using Record = std::array<int, 11>;
extern const std::array<const PrefKey<int>*, 11> kRecord;

// Every value differs between the two, so a record made of both shows.
inline constexpr Record kOld = {0, 2, 3, 4, 5, 6, 7, 800, 1, 9000, 1};
inline constexpr Record kNew = {1, 12, 13, 14, 15, 16, 17, 1800, 0, 19000, 2};
inline constexpr int kAbsent = INT_MIN;  // a key the file does not hold

void Put(PrefsStore& store, const Record& record);
Record Get(const PrefsStore& store);
// What the game reads for a record: the key's default where it is absent.
Record AsRead(Record record);
// "old", "new", "none", or "a mix: ..." with every value.
std::string Text(const Record& record);

// The record as a fresh connection of its own sees it in the file, past any
// fault: the plain unix layer, and no checkpoint when it closes.
Record OnDisk(const std::filesystem::path& file);
// Waits up to ten seconds for the store's own retry to bring the file to record.
bool Reaches(const std::filesystem::path& file, const Record& record);

// The game's line while saves fail, and the store's when it gives up at close.
inline constexpr const char* kNotOnDisk = "saved progress is not on disk yet";
inline constexpr const char* kLost = "lost at close";

int CountWith(const std::vector<std::string>& lines, const std::string& part);
int Said(const std::string& part);  // warnings so far that hold part

// Standard error into a file while it lives: the store's writer speaks there.
class StderrToFile {
  public:
    explicit StderrToFile(std::filesystem::path file);
    ~StderrToFile() { Stop(); }
    StderrToFile(const StderrToFile&) = delete;
    StderrToFile& operator=(const StderrToFile&) = delete;
    // What was written, one string per line.
    std::vector<std::string> Stop();

  private:
    std::filesystem::path file_;
    int saved_ = -1;
};
