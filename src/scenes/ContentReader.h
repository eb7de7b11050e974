#pragma once
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "scenes/ContentError.h"

// Reads one content file of assets/ and checks its values. Every refusal is a
// ContentError of one line: "FILE: ENTRY: PROBLEM", the entry written as in
// the file ("sets.dino_jungle[0].time", "(top)" for the whole file). Entries
// handed in are printable already (names from the file go through
// EscapedPiece).
class ContentReader {
  public:
    using json = nlohmann::json;
    static constexpr const char* kTop = "(top)";

    // Reads and parses the file; a file that is not one JSON object, a key
    // given twice or a number out of range is refused at its entry.
    explicit ContentReader(const std::filesystem::path& file);

    const json& Root() const { return root_; }

    [[noreturn]] void Fail(const std::string& entry, const std::string& problem) const;
    const json& Member(const json& object, const std::string& entry, const std::string& key) const;
    int Int(const json& value, const std::string& entry, int min, int max) const;
    float Float(const json& value, const std::string& entry, float min, float max) const;
    bool Bool(const json& value, const std::string& entry) const;
    std::string String(const json& value, const std::string& entry) const;
    const json& Array(const json& value, const std::string& entry, size_t minSize) const;
    // A list of exactly `size` entries; `why` says what the count is tied to.
    const json& ArrayOf(const json& value, const std::string& entry, size_t size,
                        const std::string& why) const;

    // The list at key of the top-level object, each entry read by each(value, entry).
    template <class T, class F>
    std::vector<T> List(const json& object, const char* key, size_t minSize, F&& each) const {
        const json& value = Array(Member(object, "", key), key, minSize);
        std::vector<T> out;
        for (size_t i = 0; i < value.size(); ++i)
            out.push_back(each(value[i], std::string(key) + "[" + std::to_string(i) + "]"));
        return out;
    }

  private:
    std::string file_;  // escaped
    json root_;
};
