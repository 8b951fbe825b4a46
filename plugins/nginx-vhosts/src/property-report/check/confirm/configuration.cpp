/*
 * Writes the text of an nginx configuration from the values of the active levels and records, for
 * each finished line, which level and property it came from. RenderConfiguration writes the common
 * head and calls server for each active level; both send their text through one Writer, which
 * counts the lines as it goes. Log paths and host names are replaced on the way, so that a test
 * run touches only scratch files and resolves nothing.
 */
#include "check/confirm/configuration.h"

#include <algorithm>

namespace check {
namespace {

std::size_t indexOf(std::string_view name) {
    // The catalogue is contiguous, so the distance from its start is the property's index, the
    // same one that LevelValues uses. The name must be in the catalogue.
    const nginx_vhosts::Property* property = nginx_vhosts::FindProperty(name);
    return static_cast<std::size_t>(property - nginx_vhosts::Catalogue().data());
}

// The configuration as it is written, each part with what made it: a
// line is the property's whose value is on it.
struct Writer {
    Rendered rendered;
    std::optional<Owner> valued;  // of the line being written
    // A line gets its owner when its newline arrives. For "listen " from the block, "80" from the
    // IPv4 property and ";\n" from the block, the newline has no property of its own, so the
    // remembered one takes the line. With two values on a line the later one wins: an access_log
    // line with a format belongs to the format.
    void add(std::string_view text, Owner owner) {
        rendered.text.append(text);
        for (const char c : text) {
            if (c == '\n') {
                // A newline inside a value is credited to that value's property, so the line
                // numbers stay in step with the text even then.
                rendered.lines.push_back(owner.property ? owner : valued.value_or(owner));
                valued.reset();
            }
        }
        // An empty value is remembered as well, so a directive left without its argument still
        // leads back to the property.
        if (owner.property && !text.ends_with('\n')) {
            valued = owner;
        }
    }
};

// A syslog target's server as an address: a name would be resolved, and
// host names stay the check's to judge.
std::string withoutNames(const std::string& value) {
    // Only the server part changes: "syslog:server=loghost:514,tag=app" keeps ",tag=app", while
    // "loghost:514" gives way to the loopback address, port included.
    const std::size_t named = value.find("server=");
    if (!value.starts_with("syslog:") || named == std::string::npos) {
        return value;
    }
    // 7 is the length of "server=".
    const std::size_t begin = named + 7;
    const std::size_t end = value.find_first_of(", \t", begin);
    const std::string target = value.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    // A bracketed IPv6 address, a unix socket, or nothing but digits, dots and colons needs no
    // lookup. An empty target passes too and stays as written.
    const bool address = target.starts_with('[') || target.starts_with("unix:") ||
                         target.find_first_not_of("0123456789.:") == std::string::npos;
    if (address) {
        return value;
    }
    return value.substr(0, begin) + "127.0.0.1" + (end == std::string::npos ? std::string() : value.substr(end));
}

// A log path moved into the scratch directory, what follows it kept: off,
// stderr and syslog targets stay.
std::string logPlaced(const std::string& value, const std::string& file, Writer& writer, Owner owner) {
    if (value == "off" || value.starts_with("stderr") || value.starts_with("memory:")) {
        return value;
    }
    if (value.starts_with("syslog:")) {
        return withoutNames(value);
    }
    const std::size_t blank = value.find_first_of(" \t");
    // Recorded only for real files, so that a failed open() of this path can be traced to its
    // owner.
    writer.rendered.files.emplace_back(file, owner);
    // "/var/log/app.log buffer=32k" becomes the scratch file followed by " buffer=32k", so the
    // parameters still reach nginx.
    return file + (blank == std::string::npos ? std::string() : value.substr(blank));
}

}  // namespace

bool ListensWithoutName(std::string_view address, bool ipv6) {
    // An empty address has no character outside the set, so it counts as nameless.
    return address.find_first_not_of(ipv6 ? "0123456789abcdefABCDEF:." : "0123456789.") == std::string_view::npos;
}

namespace {

void server(Writer& writer, const LevelValues& level, std::size_t at, const RenderOptions& options) {
    // Shorthands by property name. Parts written with block carry the level but no property, so a
    // fault on such a line still leads to the level.
    const auto owner = [at](std::string_view name) { return Owner{at, indexOf(name)}; };
    const auto value = [&level](std::string_view name) -> const std::string& { return level.values[indexOf(name)]; };
    const Owner block{at, std::nullopt};
    const std::string tag = std::to_string(at);
    writer.add("  server {\n    server_name level" + tag + ".invalid;\n", block);
    if (options.listensAsWritten) {
        const std::string& ipv4 = value("bind-address-ipv4");
        const std::string& ipv6 = value("bind-address-ipv6");
        writer.add("    listen ", block);
        // With no address only the port is written, which makes nginx listen on all IPv4
        // addresses. A name is swapped for the loopback.
        writer.add(ipv4.empty() ? std::string("80") : (ListensWithoutName(ipv4, false) ? ipv4 : "127.0.0.1") + ":80",
                   owner("bind-address-ipv4"));
        writer.add(";\n    listen [", block);
        writer.add(ListensWithoutName(ipv6, true) ? ipv6 : "::1", owner("bind-address-ipv6"));
        writer.add("]:80;\n", block);
    } else {
        // One socket per level, told apart by its number, so no network address is bound.
        writer.add("    listen unix:" + options.scratch + "/level" + tag + ".sock;\n", block);
    }
    const auto directive = [&](std::string_view name, std::string_view property, std::string_view indent) {
        writer.add(std::string(indent) + std::string(name) + " ", block);
        writer.add(value(property), owner(property));
        writer.add(";\n", block);
    };
    directive("client_max_body_size", "client-max-body-size", "    ");
    directive("underscores_in_headers", "underscore-in-headers", "    ");
    const std::string error = logPlaced(value("error-log-path"), options.scratch + "/logs/level" + tag + "-error.log",
                                        writer, owner("error-log-path"));
    writer.add("    error_log ", block);
    writer.add(error, owner("error-log-path"));
    writer.add(";\n", block);
    const std::string access =
        logPlaced(value("access-log-path"), options.scratch + "/logs/level" + tag + "-access.log", writer,
                  owner("access-log-path"));
    writer.add("    access_log ", block);
    writer.add(access, owner("access-log-path"));
    const std::string& format = value("access-log-format");
    // "access_log off" is written without a format; an empty format leaves nginx to use its
    // default one.
    if (!format.empty() && access != "off") {
        writer.add(" ", block);
        writer.add(format, owner("access-log-format"));
    }
    writer.add(";\n", block);
    // The other hsts values reach nginx only when hsts is exactly "true"; otherwise a bad max-age
    // goes unseen here.
    if (value("hsts") == "true") {
        writer.add("    add_header Strict-Transport-Security \"max-age=", block);
        writer.add(value("hsts-max-age"), owner("hsts-max-age"));
        writer.add(std::string(value("hsts-include-subdomains") == "true" ? "; includeSubDomains" : "") +
                       (value("hsts-preload") == "true" ? "; preload" : "") + "\";\n",
                   block);
    }
    // The upstream is only parsed, as a configuration test does not connect to it. It is there
    // because the proxy directives need a location to be tried in.
    writer.add("    location / {\n      proxy_pass http://127.0.0.1:1;\n", block);
    directive("proxy_buffer_size", "proxy-buffer-size", "      ");
    directive("proxy_buffering", "proxy-buffering", "      ");
    directive("proxy_buffers", "proxy-buffers", "      ");
    directive("proxy_busy_buffers_size", "proxy-busy-buffers-size", "      ");
    directive("proxy_read_timeout", "proxy-read-timeout", "      ");
    directive("proxy_set_header X-Forwarded-For", "x-forwarded-for-value", "      ");
    directive("proxy_set_header X-Forwarded-Port", "x-forwarded-port-value", "      ");
    directive("proxy_set_header X-Forwarded-Proto", "x-forwarded-proto-value", "      ");
    // Left out when empty, unlike the headers above, which are written whatever their value.
    if (!value("x-forwarded-ssl").empty()) {
        directive("proxy_set_header X-Forwarded-Ssl", "x-forwarded-ssl", "      ");
    }
    writer.add("    }\n  }\n", block);
}

}  // namespace

Rendered RenderConfiguration(std::span<const LevelValues> levels, std::span<const std::size_t> active,
                             const RenderOptions& options) {
    Writer writer;
    const Owner own{};
    const std::string& scratch = options.scratch;
    // nginx refuses load_module once the events or http block has been read, so these lines come
    // first.
    for (const std::string& module : options.modules) {
        writer.add(module + "\n", own);
    }
    // As root in a namespace of its own, the temp paths' owner is that root.
    writer.add(std::string(options.userNamespace ? "user root root;\n" : "") + "pid " + scratch +
                   "/nginx.pid;\nerror_log " + scratch + "/error.log;\nevents {}\nhttp {\n  client_body_temp_path " +
                   scratch + "/body;\n  proxy_temp_path " + scratch + "/proxy;\n  fastcgi_temp_path " + scratch +
                   "/fastcgi;\n  uwsgi_temp_path " + scratch + "/uwsgi;\n  scgi_temp_path " + scratch +
                   "/scgi;\n  access_log off;\n",
               own);
    // A log_format has to be defined before the access_log that names it, hence ahead of the
    // server blocks.
    for (const std::string& format : options.logFormats) {
        writer.add("  " + format + "\n", own);
    }
    for (const std::size_t at : active) {
        // The level keeps its number from the full list even when only some are active, so owners
        // mean the same in each run.
        server(writer, levels[at], at, options);
    }
    writer.add("}\n", own);
    // A member of a local is not moved by itself on return; without std::move the text and both
    // lists would be copied.
    return std::move(writer.rendered);
}

}  // namespace check
