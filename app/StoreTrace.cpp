/*
 * Wraps a progress store in one that leaves a trail of JSON lines in a file. Reads go straight to
 * the inner store and write no line. A change or a commit first goes through Append to the
 * descriptor, then on to the inner store, so the order of the lines is the order of the calls.
 * TracedStore opens the file and hands both the store and the descriptor to the wrapper, which
 * keeps them until it is destroyed.
 */
#include "StoreTrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace {
class TracingStore final : public PrefsStore {
  public:
    TracingStore(std::unique_ptr<PrefsStore> inner, int fd) : inner_(std::move(inner)), fd_(fd) {}
    ~TracingStore() override {
        inner_.reset();  // flushes first, so a closing write failure comes before the end
        // Written after the inner store is gone and before the descriptor is closed, so it is the
        // last line of this store's trace.
        Append({{"op", "close"}});
        ::close(fd_);
    }

    int GetInt(std::string_view key, int defaultValue) const override {
        return inner_->GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return inner_->GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return inner_->GetString(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override {
        Set(key, "int", value);
        inner_->SetInt(key, value);
    }
    // An infinite value is traced as the string "inf", while 1.5 is traced as a number; the inner
    // store gets the value unchanged either way.
    void SetFloat(std::string_view key, float value) override {
        // JSON has no NaN or infinity; a string keeps them apart from numbers.
        if (std::isfinite(value))
            Set(key, "float", value);
        else
            Set(key, "float", std::to_string(value));
        inner_->SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Set(key, "string", Text(value));
        inner_->SetString(key, value);
    }
    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    void DeleteKey(std::string_view key) override {
        Append({{"op", "delete"}, {"key", Text(key)}});
        inner_->DeleteKey(key);
    }
    void DeleteAll() override {
        Append({{"op", "deleteall"}});
        inner_->DeleteAll();
    }
    SaveResult Save() override {
        // Save is bracketed by two lines: a "commit" with no "committed" after it means the answer
        // was never traced, so the outcome of that save is unknown.
        Append({{"op", "commit"}});
        const SaveResult result = inner_->Save();
        const char* said = result == SaveResult::Durable  ? "durable"
                           : result == SaveResult::Failed ? "failed"
                                                          : "memory";
        Append({{"op", "committed"}, {"result", said}});
        return result;
    }
    std::string SaveProblem() const override { return inner_->SaveProblem(); }
    std::vector<Entry> List() const override { return inner_->List(); }
    std::filesystem::path File() const override { return inner_->File(); }

  private:
    // Bytes that are not UTF-8 are written as U+FFFD; the game's keys are ASCII.
    static nlohmann::json Text(std::string_view bytes) { return std::string(bytes); }
    // V keeps the JSON type of the value: an int or a finite float becomes a number, text a
    // string.
    template <class V>
    void Set(std::string_view key, const char* type, const V& value) {
        Append({{"op", "set"}, {"key", Text(key)}, {"type", type}, {"value", value}});
    }
    // The dump has no indentation and JSON escapes line breaks inside strings, so a record stays
    // on one line whatever the key or value holds.
    void Append(const nlohmann::json& line) const {
        const std::string text =
            line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
        // One write per line: a kill leaves whole lines, or a last one cut short.
        std::size_t done = 0;
        while (done < text.size()) {
            // A write may take only part of the text; done moves on by what was taken and the next
            // turn sends the rest.
            const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;  // the trace is a QA aid; the game plays on
            done += static_cast<std::size_t>(n);
        }
    }

    std::unique_ptr<PrefsStore> inner_;
    int fd_;
};
}  // namespace

std::unique_ptr<PrefsStore> TracedStore(std::unique_ptr<PrefsStore> inner,
                                        const std::filesystem::path& file) {
    // Appending keeps the lines of earlier runs in the same file. A file created here can be read
    // and written by its owner only.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        throw PrefsStoreError("cannot open store trace " + file.string() + ": " +
                              std::strerror(errno));
    return std::make_unique<TracingStore>(std::move(inner), fd);
}
