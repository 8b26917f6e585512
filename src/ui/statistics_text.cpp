#include "statistics_text.h"

#include <cstdio>

std::string duration_text(long minutes) {
    if (minutes < 60) return std::to_string(minutes) + "分";
    const std::string hours = std::to_string(minutes / 60) + "時間";
    return minutes % 60 == 0 ? hours : hours + std::to_string(minutes % 60) + "分";
}

const char* weekday_name(Date day) {
    static constexpr const char* kNames[] = {"月", "火", "水", "木", "金", "土", "日"};
    return kNames[day.iso_weekday() - 1];
}

std::string day_heading(Date day, Date today) {
    std::string text = day.year() != today.year() ? std::to_string(day.year()) + "年" : "";
    return text + std::to_string(day.month()) + "月" + std::to_string(day.day()) + "日（" +
           weekday_name(day) + "）";
}

std::string clock_text(const Instant& at, Date day) {
    const Date date = at.date();
    const std::int64_t seconds = at.local() - date.local_midnight();
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60));
    if (date == day) return text;
    return std::to_string(date.month()) + "/" + std::to_string(date.day()) + " " + text;
}

const char* preset_name(Preset preset) {
    switch (preset) {
        case Preset::Work:
            return "作業";
        case Preset::ShortBreak:
            return "短い休憩";
        case Preset::LongBreak:
            return "長い休憩";
        case Preset::Unknown:
            break;
    }
    return "不明";
}

AxisScale axis_scale(long largest) {
    constexpr int kMostSteps = 4;
    // Minutes below the hour, then hours; beyond the list, hundreds of hours.
    static constexpr long kSteps[] = {5,   10,  15,  20,  30,   60,   120,  180,  240, 300,
                                      360, 480, 600, 720, 1200, 1500, 1800, 2400, 3000};
    AxisScale scale;
    if (largest <= 0) return scale;  // an empty chart still shows the hour
    for (const long step : kSteps) {
        // Steps under an hour only while every label stays in minutes or is the hour itself.
        if (step < 60 && step * kMostSteps > 60 && largest > 60) continue;
        const long steps = (largest + step - 1) / step;
        if (steps <= kMostSteps) {
            scale.step = step;
            scale.steps = static_cast<int>(steps);
            return scale;
        }
    }
    scale.step = 6000;
    while ((largest + scale.step - 1) / scale.step > kMostSteps) scale.step *= 2;
    scale.steps = static_cast<int>((largest + scale.step - 1) / scale.step);
    return scale;
}
