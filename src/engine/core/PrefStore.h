#pragma once
// The preference store: integers by key in one JSON file. A save writes a temporary file,
// flushes it to disk and renames it over the old one, so a crash never leaves half a file.
#include <map>
#include <string>

namespace wattle {

class PrefStore {
public:
    // The store the game uses; opened by the program at start. The one store found without a
    // world: the game's static record reads and writes it from its static Load and Save, which
    // have no world to ask, and every other reader must see those same values, so there is one
    // store for the program rather than one per world.
    static PrefStore& instance();

    // Reads the file. A missing file is an empty store. A key whose value is no 32-bit integer is
    // skipped with one log line naming it (and written back as it was by the next save). A file
    // that is not a JSON object, or cannot be read, is renamed aside unchanged (PATH.damaged, or
    // PATH.damaged-N if that exists), one log line names it, and the store starts empty. A path
    // that is no regular file (a folder, FIFO, device) or is over 1 MB is never read, never
    // moved and never saved over: one log line, and the store runs on defaults. Returns false
    // when the file was damaged or refused.
    bool open(const std::string& path);
    // The same rules on text held in memory, with no file behind it: saves write nothing (a
    // demo's playback runs on the preferences it was recorded with and never stores them).
    // `name` names the text in log lines.
    bool openText(const std::string& text, const std::string& name);
    const std::string& path() const { return path_; }

    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    int getInt(const std::string& key, int fallback = 0) const;
    void setInt(const std::string& key, int value) { values_[key] = value; }
    void deleteKey(const std::string& key) { values_.erase(key); }
    void clear() {
        values_.clear();
        skipped_.clear();
    }

    // Writes every key to disk before it returns. Returns false (with a log line) on failure;
    // the old file is then left as it was.
    bool save();

    // Tests only: stop a save after the temporary file is written, before the rename, as a
    // crash at that point would.
    static void failNextSaveBeforeRename();

    // The default file: under the user's data folder.
    static std::string defaultPath();

private:
    // Reads a JSON object of integers into the store; "" when it is one, else what is wrong.
    std::string readValues(const std::string& text, const std::string& name);
    std::string path_;
    std::map<std::string, int> values_;
    std::map<std::string, std::string> skipped_;  // key -> the JSON value as it stood
    bool refused_ = false;  // the path is no file of ours: nothing is saved over it
};

}  // namespace wattle
