/*
 * Recomputes a stored origin as if a pending change were already in the store. The first change
 * whose pointer matches the property replaces one level's value, the other level's stays, and the
 * level that applies is decided again.
 */
#include "check/run/change.h"

#include <algorithm>

namespace check {

nginx_vhosts::Origin ChangedOrigin(const nginx_vhosts::Origin& stored, const nginx_vhosts::Property& property,
                                   Changes changes, bool atApp) {
    const auto change = std::find_if(changes.begin(), changes.end(),
                                     [&property](const Change& changed) { return changed.property == &property; });
    if (change == changes.end()) {
        return stored;
    }
    const std::optional<std::string_view> value =
        change->value ? std::optional<std::string_view>(*change->value) : std::nullopt;
    nginx_vhosts::Origin origin = nginx_vhosts::DecideOrigin(atApp ? value : stored.appValue,
                                                             atApp ? stored.globalValue : value, stored.defaultValue);
    // At the changed level the unreadable marks are dropped, since the change takes the old
    // value's place; the other level keeps its own.
    origin.appUnreadable = atApp ? std::string_view() : stored.appUnreadable;
    origin.globalUnreadable = atApp ? stored.globalUnreadable : std::string_view();
    origin.appLevelUnreadable = !atApp && stored.appLevelUnreadable;
    origin.globalLevelUnreadable = atApp && stored.globalLevelUnreadable;
    // A platform-wide change hidden by an app's own value leaves given false, as does a removal.
    origin.given = change->value && origin.source == (atApp ? nginx_vhosts::Source::app : nginx_vhosts::Source::global);
    return origin;
}

bool StoresValue(Changes changes) {
    return std::any_of(changes.begin(), changes.end(), [](const Change& change) { return change.value.has_value(); });
}

}  // namespace check
