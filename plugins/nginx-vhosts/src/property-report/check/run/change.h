// A change to the store applied where a level's values are read, so that
// every rule sees the store as it would be and none knows of the change.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "given.h"
#include "nginx-vhosts/catalogue.h"
#include "nginx-vhosts/origin.h"

namespace check {

// The origin of the property at one level as it would be were the changes
// stored, at that app (atApp) or at the platform level: a given value takes
// the place of the stored one (also of one that cannot be read), a removed
// one is absent, and which level applies is decided anew.
nginx_vhosts::Origin ChangedOrigin(const nginx_vhosts::Origin& stored, const nginx_vhosts::Property& property,
                                   Changes changes, bool atApp);

// Whether one of the changes stores a value: the level's directory would
// then be there.
bool StoresValue(Changes changes);

}  // namespace check
