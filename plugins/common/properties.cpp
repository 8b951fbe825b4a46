#include "common/properties.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "common/errors.h"
#include "common/interrupted.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/quote.h"
#include "common/read_file.h"

namespace common {
namespace {

void warnUnreadable(std::string_view plugin, std::string_view app, std::string_view property) {
    LogWarn({"Unable to read ", plugin, " property ", app, ".", property});
}

// What the listing of an app's directory says of one property's file.
enum class Listed : unsigned char {
    absent,   // no entry of that name
    present,  // an entry that is no link: its status query would succeed
    link,     // a link, or a kind the listing does not tell: open decides
};

// The entries of the open directory that name one of the properties; the
// others go to other. False when the directory cannot be listed to its end.
bool listProperties(int directory, std::span<const std::string_view> properties, std::vector<Listed>& listed,
                    const EntryVisitor& other) {
    alignas(dirent64) std::array<char, 8192> buffer;
    while (true) {
        const ssize_t got = RetryInterrupted([&] { return getdents64(directory, buffer.data(), buffer.size()); });
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            return false;
        }
        for (std::size_t offset = 0; offset < static_cast<std::size_t>(got);) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + offset);
            offset += entry->d_reclen;
            const std::string_view name = entry->d_name;
            const auto found = std::find(properties.begin(), properties.end(), name);
            if (found != properties.end()) {
                const bool unsure = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
                listed[static_cast<std::size_t>(found - properties.begin())] = unsure ? Listed::link : Listed::present;
            } else if (other && name != "." && name != "..") {
                other(name);
            }
        }
    }
}

// The directory of the app's values, listed; nothing when it cannot be
// opened or listed. Absent (ENOENT) makes every property absent.
struct Listing {
    int directory = -1;
    bool missing = false;  // no such directory: nothing is stored
    int failure = 0;       // why the open or the listing failed, when it did
    std::vector<Listed> entries;
};

Listing listApp(const std::string& path, std::span<const std::string_view> properties, const EntryVisitor& other) {
    Listing listing;
    // Through "/.", so that the open needs the right to search the directory
    // as well as to list it: a directory that can be listed but not searched
    // must not make its files look absent, since a status query of any of
    // them fails with EACCES, and that counts as present.
    try {
        const std::string searched = path + "/.";
        listing.directory =
            RetryInterrupted([&] { return open(searched.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK); });
    } catch (const std::bad_alloc&) {
        listing.failure = ENOMEM;
        return listing;  // read property by property
    }
    if (listing.directory < 0) {
        listing.failure = errno;
        listing.missing = errno == ENOENT;
        return listing;
    }
    try {
        listing.entries.assign(properties.size(), Listed::absent);
        if (listProperties(listing.directory, properties, listing.entries, other)) {
            return listing;
        }
        listing.failure = errno;
    } catch (const std::bad_alloc&) {
        listing.failure = ENOMEM;
    }
    close(listing.directory);
    listing.directory = -1;
    return listing;
}

// One property of a listed directory, with the rules of PropertyRead: what
// the listing lacks is absent; a link that leads nowhere is absent too, as
// its status query would say; an entry that vanished or changed since the
// listing is unreadable, as between a status query and the open.
StoredValue readListed(const Listing& listing, std::size_t index, std::string_view plugin, std::string_view app,
                       std::string_view property) {
    const Listed entry = listing.entries[index];
    if (entry == Listed::absent) {
        return {};
    }
    internal::FileContent read;
    try {
        const std::string name(property);
        read = internal::readWholeFile(listing.directory, name.c_str());
        if (entry == Listed::link && read.openError == ENOENT) {
            return {};
        }
    } catch (const std::bad_alloc&) {
        read.failure = internal::noMemoryFailure;  // no memory for the name
    }
    if (!read.bytes) {
        warnUnreadable(plugin, app, property);
        return {std::string(), read.failure};
    }
    return {std::move(read.bytes), {}};
}

}  // namespace

bool PropertyExists(std::string_view plugin, std::string_view app, std::string_view property) {
    std::string path;
    try {
        // The library root is consulted first, so that a missing one is
        // fatal whatever the names.
        path = internal::getPropertyPath(plugin, app, property);
    } catch (const std::bad_alloc&) {
        return true;  // no memory to look: a failure to look counts as present
    }
    // An app name that is not one path component could reach outside the
    // plugin config directory; such a property is treated as absent. Plugin
    // and property names come from the program itself.
    if (!internal::isPathComponent(app)) {
        return false;
    }
    struct stat status {};
    return RetryInterrupted([&] { return stat(path.c_str(), &status); }) == 0 || errno != ENOENT;
}

std::string PropertyGet(std::string_view plugin, std::string_view app, std::string_view property) {
    return PropertyGetDefault(plugin, app, property, std::string());
}

StoredValue PropertyReadStored(std::string_view plugin, std::string_view app, std::string_view property) {
    if (!PropertyExists(plugin, app, property)) {
        return {};
    }
    internal::FileContent read;
    try {
        read = internal::readWholeFile(AT_FDCWD, internal::getPropertyPath(plugin, app, property).c_str());
    } catch (const std::bad_alloc&) {
        read.failure = internal::noMemoryFailure;  // no memory for the path
    }
    if (!read.bytes) {
        warnUnreadable(plugin, app, property);
        return {std::string(), read.failure};
    }
    return {std::move(read.bytes), {}};
}

std::optional<std::string> PropertyRead(std::string_view plugin, std::string_view app, std::string_view property) {
    return PropertyReadStored(plugin, app, property).bytes;
}

std::string PropertyGetDefault(std::string_view plugin, std::string_view app, std::string_view property,
                               std::string defaultValue) {
    std::optional<std::string> stored = PropertyRead(plugin, app, property);
    return stored ? std::move(*stored) : std::move(defaultValue);
}

namespace {

using StoreKind = StoreState::Kind;

// Whether a failed look says that the directory is out of reach for good
// (no right to search the way, a loop of links, a name too long), rather
// than only that the look failed (EIO, ENOMEM, ...).
bool outOfReach(int error) { return error == EACCES || error == EPERM || error == ELOOP || error == ENAMETOOLONG; }

StoreState failedLook(const std::string& path, int error) {
    return StoreState{outOfReach(error) ? StoreKind::unreadable : StoreKind::unknown, path, DescribeError(error)};
}

// What a status query says of a directory that should be there: nothing
// when it is one that can be searched.
std::optional<StoreState> notADirectory(const std::string& path, StoreKind missing) {
    struct stat status {};
    if (RetryInterrupted([&] { return stat(path.c_str(), &status); }) != 0) {
        const int error = errno;
        if (error == ENOENT) {
            StoreState state{missing, path, "does not exist"};
            state.absent = true;
            return state;
        }
        // A file on the way: every read under it fails.
        if (error == ENOTDIR) {
            return missing == StoreKind::noRoot ? StoreState{missing, path, "does not exist"}
                                                : StoreState{StoreKind::unreadable, path, "lies under a file"};
        }
        return failedLook(path, error);
    }
    if (!S_ISDIR(status.st_mode)) {
        return StoreState{missing == StoreKind::noRoot ? missing : StoreKind::unreadable, path, "is not a directory"};
    }
    const std::string searched = path + "/.";
    if (RetryInterrupted([&] { return stat(searched.c_str(), &status); }) != 0) {
        return failedLook(path, errno);
    }
    return std::nullopt;
}

}  // namespace

StoreState WarnIfNoStore(std::string_view plugin) {
    const std::string root(internal::getLibraryRoot());
    std::optional<StoreState> rootState = notADirectory(root, StoreKind::noRoot);
    if (rootState && rootState->kind != StoreKind::unknown) {
        // A root that cannot be looked at is no sign of a fresh host.
        if (rootState->kind == StoreKind::noRoot) {
            LogWarn(
                {"Library root ", QuoteText(root), " (ZUVRA_LIB_ROOT) ", rootState->problem, ": nothing is stored"});
            rootState->warned = true;
        }
        return std::move(*rootState);
    }
    // A root whose look failed may still be there: the directory under it
    // says more.
    const std::string directory = internal::getPluginConfigPath(plugin);
    std::optional<StoreState> state = notADirectory(directory, StoreKind::empty);
    if (!state && rootState) {
        state = std::move(rootState);
    }
    if (!state) {
        return {};
    }
    if (state->kind == StoreKind::unknown) {
        LogWarn({"Unable to look at ", QuoteText(state->directory), " (", state->problem,
                 "): its values are read one by one"});
    } else if (state->problem == "does not exist" || state->problem == "is not a directory") {
        LogWarn({"Property directory ", QuoteText(directory), " ", state->problem, ": nothing is stored"});
        state->warned = true;
    }
    return std::move(*state);
}

LevelLook PropertyReadEach(std::string_view plugin, std::string_view app, std::span<const std::string_view> properties,
                           const PropertyVisitor& visit, const EntryVisitor& other) {
    if (properties.empty()) {
        return {};
    }
    // Built first, so that a missing library root is fatal whatever the app.
    std::optional<std::string> path;
    try {
        path = internal::getPluginAppPropertyPath(plugin, app);
    } catch (const std::bad_alloc&) {
        path.reset();
    }
    Listing listing;
    // Closes the listed directory however the visits end.
    struct Closer {
        const Listing& listing;
        ~Closer() {
            if (listing.directory >= 0) {
                close(listing.directory);
            }
        }
    } closer{listing};
    if (!internal::isPathComponent(app)) {
        listing.missing = true;  // such a name reaches no file
    } else if (path) {
        listing = listApp(*path, properties, other);
    } else {
        listing.failure = ENOMEM;  // no memory for the path
    }
    // A directory that cannot be listed may still be searched; one that
    // cannot be searched holds no value that can be read, each for the same
    // reason that its status query would give.
    std::string_view unsearchable;
    if (!listing.missing && listing.directory < 0 && path) {
        struct stat status {};
        const std::string searched = *path + "/.";
        if (RetryInterrupted([&] { return stat(searched.c_str(), &status); }) != 0) {
            // Not there after all: an open that failed for another reason
            // must not hide that the app stores nothing.
            if (errno == ENOENT) {
                listing.missing = true;
            } else {
                unsearchable = DescribeError(errno);
            }
        }
    }
    for (std::size_t i = 0; i < properties.size(); ++i) {
        if (listing.missing) {
            visit(i, StoredValue{});
        } else if (!unsearchable.empty()) {
            warnUnreadable(plugin, app, properties[i]);
            visit(i, StoredValue{std::string(), unsearchable, true});
        } else if (listing.directory >= 0) {
            visit(i, readListed(listing, i, plugin, app, properties[i]));
        } else {
            // Not listable (no read permission, a file in the way, no
            // memory): each property is looked up on its own, as always.
            visit(i, PropertyReadStored(plugin, app, properties[i]));
        }
    }
    LevelLook look;
    if (!unsearchable.empty()) {
        look.directory = LevelDirectory::unreadable;
        return look;
    }
    if (listing.failure != 0 && listing.failure != ENOENT) {
        look.unlisted = DescribeError(listing.failure);
    }
    if (listing.missing) {
        look.directory = LevelDirectory::missing;
    } else if (listing.directory < 0) {
        look.directory = LevelDirectory::unlisted;
    }
    return look;
}

}  // namespace common
