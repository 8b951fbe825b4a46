// The property store: one file per property, per plugin and per app, at
// <library root>/config/<plugin>/<app>/<property>.
//
// Each name is one path component. The plugin and property names are the
// caller's to keep so; an app name that holds "/" or NUL, or is "." or "..",
// reaches no file: its properties are absent. The empty app name leaves its
// level out.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace common {

// True unless the property file is absent (its status query fails with
// ENOENT). Every other outcome, a failure to look, counts as present.
bool PropertyExists(std::string_view plugin, std::string_view app, std::string_view property);

// The property's bytes, unchanged; the empty value when it is absent.
std::string PropertyGet(std::string_view plugin, std::string_view app, std::string_view property);

// The property's bytes, unchanged; nothing when it is absent; the empty
// value, after a warning, when it is present but cannot be read. The two
// reads below are this one with a default put in for nothing.
std::optional<std::string> PropertyRead(std::string_view plugin, std::string_view app, std::string_view property);

// The property's bytes, unchanged; the default when it is absent; the empty
// value, after a warning, when it is present but cannot be read. Only a
// regular file (after links are followed) can be read, and only when its
// value fits in the memory that the process may use; opening never blocks.
std::string PropertyGetDefault(std::string_view plugin, std::string_view app, std::string_view property,
                               std::string defaultValue);

// What one read of the store found.
struct StoredValue {
    std::optional<std::string> bytes;  // what PropertyRead gives
    // Why a present value could not be read, as the system says it
    // ("Permission denied", "Is a directory", "is a FIFO", "larger than the
    // memory this run may use"); empty when it was read or is absent.
    std::string_view unreadable;
    // Unreadable because the level's directory cannot be searched (or is no
    // directory): every value of the level is, for the same reason.
    bool wholeLevel = false;
};

// PropertyRead, and why a present value could not be read.
StoredValue PropertyReadStored(std::string_view plugin, std::string_view app, std::string_view property);

// Called with the index of a property and what PropertyReadStored would give.
using PropertyVisitor = std::function<void(std::size_t index, StoredValue stored)>;

// What the directory of one level turned out to be.
enum class LevelDirectory {
    listed,      // listed in one pass
    missing,     // absent (or the name reaches no file): nothing is stored
    unlisted,    // present but not listable: each property was read on its own
    unreadable,  // present but not searchable: no property could be read
};

// How the look at one level's directory went.
struct LevelLook {
    LevelDirectory directory = LevelDirectory::listed;
    // Why the directory could not be opened or listed, as the system says
    // it, when that was for a reason other than its absence; empty when it
    // was listed, is absent, or cannot be searched (each value then says
    // so). A directory that a status query then finds absent is missing,
    // and keeps the reason: that its absence was not what the open said.
    std::string_view unlisted;
};

// Called with the name of an entry of a level's directory that is none of
// the properties read; the view lasts as long as the call.
using EntryVisitor = std::function<void(std::string_view name)>;

// Every named property of one app (or of the platform, "--global") in one
// pass: the app's directory is listed once and only the files it holds are
// opened. Each is read just before it is handed to visit, in the order
// given, so that one value is held at a time, and every result and warning,
// in that order, is the one that PropertyRead of each name in turn gives.
// Where the directory cannot be listed, each is read by PropertyRead. The
// listing's other entries go to other, when it is given.
LevelLook PropertyReadEach(std::string_view plugin, std::string_view app, std::span<const std::string_view> properties,
                           const PropertyVisitor& visit, const EntryVisitor& other = {});

// What the store is, as a look at its directories finds it before any
// value is read.
struct StoreState {
    enum class Kind {
        present,     // the plugin's config directory is there and can be searched
        noRoot,      // the library root does not exist or is not a directory
        empty,       // the root is there, the config directory is not: nothing is stored
        unreadable,  // the config directory (or the way to it) cannot be searched: no value can be read
        unknown,     // a look at the root or the config directory failed (EIO, ...): values are read one by one
    };
    Kind kind = Kind::present;
    std::string directory;     // the one that is not as it should be
    std::string_view problem;  // "does not exist", "is not a directory", or the system's text
    bool warned = false;       // the warning that nothing is stored was written
    bool absent = false;       // its values read as absent (defaults), not as unreadable
};

// Writes one warning when the library root, or the plugin's config directory
// under it, does not exist or is not a directory: nothing is stored then,
// which a fresh host and a mistyped root alike look like. Says what the
// store is.
StoreState WarnIfNoStore(std::string_view plugin);

}  // namespace common
