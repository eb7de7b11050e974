/*
 * Parses one content file into a json tree and hands out its values through checks, so that bad
 * content ends as a ContentError naming the entry instead of a wrong value in a scene. The
 * constructor reads the text and feeds it to a builder that grows the tree while tracking its
 * place in it, then keeps the finished tree. The later checks take a value together with its
 * written entry name, which serves only the message. Member, Array and ArrayOf return references
 * into the json they were given, so these last no longer than that tree.
 */
#include "scenes/ContentReader.h"

#include <cmath>
#include <optional>
#include <utility>

#include "platform/core/NumberText.h"
#include "platform/core/PrintableText.h"
#include "platform/core/TextFile.h"

using nlohmann::json;

namespace {

constexpr std::size_t kLargestFileMiB = 16;

// Builds the document like json::parse and knows, at every step, the entry it
// is in ("sets.dino_jungle[0].time"), so that a syntax error or a number out
// of range is reported at its entry. A key given twice is refused: the table
// would silently use only one of them.
class EntryTrackingBuilder : public nlohmann::json_sax<json> {
  public:
    // Keeps a reference, so the text must outlive the builder; it is needed to turn a failing byte
    // into a position.
    explicit EntryTrackingBuilder(const std::string& text) : text_(text) {}

    json root;
    std::string failedEntry;  // escaped
    std::string problem;

    bool null() override { return Add(nullptr); }
    bool boolean(bool v) override { return Add(v); }
    bool number_integer(number_integer_t v) override { return Add(v); }
    bool number_unsigned(number_unsigned_t v) override { return Add(v); }
    bool number_float(number_float_t v, const string_t&) override { return Add(v); }
    bool string(string_t& v) override { return Add(std::move(v)); }
    bool binary(binary_t& v) override { return Add(json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        Frame& top = frames_.back();
        if (top.node->contains(k)) {
            // Set before refusing, so that Entry() ends in the repeated key and not in the object
            // around it.
            top.key = k;
            return Refuse("is given twice");
        }
        top.key = std::move(k);
        return true;
    }
    bool parse_error(std::size_t byte, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        if (e.id == 406)  // a number beyond what a double holds
            return Refuse("the number " + EscapedPiece(token) + " is out of range");
        return Refuse("not valid JSON at " + TextPosition(text_, byte));
    }

  private:
    // One open container, outermost first. The node pointer stays valid because nothing is added
    // to a parent while its child is open.
    struct Frame {
        json* node;
        std::optional<std::string> key;  // the member being read, in an object
    };

    std::string Entry() const {
        std::string entry;
        for (const Frame& f : frames_) {
            if (f.node->is_array()) {
                // The element being read: the last one added while one is open.
                std::size_t index = f.node->size();
                // A failing element of the innermost array is not stored yet, so with two elements
                // done the size names it: [2]. In an outer array the open element is already
                // counted, so its size of 3 must drop to 2.
                if (&f != &frames_.back()) --index;
                entry += "[" + std::to_string(index) + "]";
            } else if (f.key) {
                entry += (entry.empty() ? "" : ".") + EscapedPiece(*f.key);
            }
        }
        if (entry.empty()) return ContentReader::kTop;
        // Deep nesting: the innermost entries say most, so the outer ones are cut.
        constexpr std::size_t kLongest = 200;
        if (entry.size() > kLongest) {
            // Cuts at a separator so that no name is split: with 250 characters the search starts
            // at 50. A dot found there is dropped, a bracket kept; with no separator the last 200
            // characters stay.
            std::size_t from = entry.find_first_of(".[", entry.size() - kLongest);
            if (from == std::string::npos) from = entry.size() - kLongest;
            if (entry[from] == '.') ++from;
            entry = "..." + entry.substr(from);
        }
        return entry;
    }
    // Keeps the first problem along with the entry at that moment. Returning false makes the
    // parser stop.
    bool Refuse(std::string what) {
        if (problem.empty()) {
            failedEntry = Entry();
            problem = std::move(what);
        }
        return false;
    }
    // Stores the value in the innermost open container, or as the root, and returns where it now
    // lives, which Open needs for its frame.
    json* Place(json value) {
        if (frames_.empty()) {
            root = std::move(value);
            return &root;
        }
        Frame& top = frames_.back();
        if (top.node->is_array()) {
            top.node->push_back(std::move(value));
            return &top.node->back();
        }
        return &((*top.node)[*top.key] = std::move(value));
    }
    // A value is complete: its parent moves on to the next member or element.
    void Completed() {
        if (!frames_.empty()) frames_.back().key.reset();
    }
    bool Add(json value) {
        Place(std::move(value));
        Completed();
        return true;
    }
    bool Open(json container) {
        // The parent's key is not cleared here: it stays part of the entry until Close pops this
        // frame and completes the parent.
        frames_.push_back({Place(std::move(container)), std::nullopt});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        Completed();
        return true;
    }
    const std::string& text_;
    std::vector<Frame> frames_;
};

}  // namespace

ContentReader::ContentReader(const std::filesystem::path& file)
    : file_(EscapedText(file.string())) {
    std::string source;
    if (auto problem = ReadTextFile(file, kLargestFileMiB, source)) Fail(kTop, *problem);
    EntryTrackingBuilder builder(source);
    if (!json::sax_parse(source, &builder)) Fail(builder.failedEntry, builder.problem);
    root_ = std::move(builder.root);
    if (!root_.is_object()) Fail(kTop, "must be an object");
}

// Never returns, so the checks below go on without an else.
void ContentReader::Fail(const std::string& entry, const std::string& problem) const {
    throw ContentError(file_ + ": " + entry + ": " + problem);
}

// An empty entry stands for the top-level object: a missing "time" is then reported as "time",
// without a leading dot.
const json& ContentReader::Member(const json& object, const std::string& entry,
                                  const std::string& key) const {
    if (!object.is_object()) Fail(entry.empty() ? kTop : entry, "must be an object");
    auto it = object.find(key);
    if (it == object.end())
        Fail((entry.empty() ? "" : entry + ".") + EscapedPiece(key), "is missing");
    return *it;
}

int ContentReader::Int(const json& value, const std::string& entry, int min, int max) const {
    const std::string range =
        "must be between " + std::to_string(min) + " and " + std::to_string(max);
    // A whole number too long for 64 bits is read as a float.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // With a range of 1 to 10, 1e30 gets the range message, while 2.5 and even 3.0 are told to
        // be whole numbers.
        Fail(entry, std::trunc(d) == d && (d < min || d > max) ? range : "must be a whole number");
    }
    if (!value.is_number_integer()) Fail(entry, "must be a whole number");
    // Read as signed, a number above 2^63 would wrap to a negative one.
    if (value.is_number_unsigned() &&
        value.get<unsigned long long>() > static_cast<unsigned long long>(max))
        Fail(entry, range);
    const auto v = value.get<long long>();
    if (v < min || v > max) Fail(entry, range);
    // Lossless, since both bounds are ints.
    return static_cast<int>(v);
}

float ContentReader::Float(const json& value, const std::string& entry, float min,
                           float max) const {
    if (!value.is_number()) Fail(entry, "must be a number");
    // Compared as a double, so a number too large for a float is refused before the narrowing.
    double v = value.get<double>();
    if (!std::isfinite(v) || v < min || v > max)
        Fail(entry, "must be between " + ShortestText(min) + " and " + ShortestText(max));
    return static_cast<float>(v);
}

// No conversion: 0, 1 and "true" are refused.
bool ContentReader::Bool(const json& value, const std::string& entry) const {
    if (!value.is_boolean()) Fail(entry, "must be true or false");
    return value.get<bool>();
}

std::string ContentReader::String(const json& value, const std::string& entry) const {
    if (!value.is_string()) Fail(entry, "must be a string");
    return value.get<std::string>();
}

const json& ContentReader::Array(const json& value, const std::string& entry,
                                 size_t minSize) const {
    if (!value.is_array()) Fail(entry, "must be a list");
    if (value.size() < minSize)
        Fail(entry, "must have at least " + std::to_string(minSize) + " entries");
    return value;
}

const json& ContentReader::ArrayOf(const json& value, const std::string& entry, size_t size,
                                   const std::string& why) const {
    if (!value.is_array()) Fail(entry, "must be a list");
    // The reason ends the sentence, as in "has 4 entries but must have 5, " and then why.
    if (value.size() != size)
        Fail(entry, "has " + std::to_string(value.size()) + " entries but must have " +
                        std::to_string(size) + ", " + why);
    return value;
}
