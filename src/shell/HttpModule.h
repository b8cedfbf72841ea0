#pragma once

#include <QByteArray>
#include <QString>

// The version check's HTTP request lives in a module of its own
// (lib/libbrevant_http.so beside the programs, src/shell/HttpGet.cpp), which
// alone links Qt Network and, through it, Kerberos and libproxy. The
// configurator loads it on the first check, after its window is shown, so
// starting it loads none of these libraries. This header is the interface
// between the two sides.

inline constexpr int HttpModuleVersion = 1;

struct HttpModule
{
    int version = HttpModuleVersion;
    // GETs url without a proxy, sending accept as the Accept header, and
    // returns the reply body; *ok is false on any failure: an error of the
    // transfer, no answer within timeoutMs, or a body over maxBytes. Blocks
    // in a local event loop that takes no user input.
    QByteArray (*get)(const QString &url, const QByteArray &accept, int timeoutMs,
                      qint64 maxBytes, bool *ok) = nullptr;
};

// The module's one exported symbol.
#define BREVANT_HTTP_MODULE_SYMBOL "brevant_http_module"
extern "C" const HttpModule *brevant_http_module();
