#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

/** Runs a handler; an error it raises goes to report instead of reaching the event loop. */
template <typename F> void GuardCall(const std::function<void(const QString&)>& report, F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
}
