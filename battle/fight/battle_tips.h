#pragma once
// The battles' one-time tips: every transition stops (and with it the
// battle's clock), the tip is marked as shown in the misc store before the
// alert opens, so a closed app never shows it twice, and "OK" lets the
// transitions run on.
#include <functional>
#include <string>

namespace battle {

inline constexpr const char* kTipTitle = "VOXA-R9 INFO";

void showOneTimeTip(int miscIndex, const std::string& text, std::function<void()> afterOk = {});

}  // namespace battle
