// SPDX-License-Identifier: MIT
// varidiv-term: the work of one live tick (the local time alone, and a full refresh with the
// picture and the whole frame), and the printing modes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "panel/panel.h"
#include "panel/panel_record.h"
#include "term/output/json_output.h"
#include "term/live/moon_shades.h"
#include "term/live/screen_frame.h"
#include "term/output/template_format.h"

namespace {

constexpr std::time_t SOLSTICE = 1797904800;   // 2026-12-22 02:00:00 UTC

void use_utc()
{
    setenv("TZ", "UTC0", 1);
    tzset();
}

// The seconds tick: one local-time text and its update sequence.
void BM_ClockTick(benchmark::State& state)
{
    use_utc();
    refresh_panel(SOLSTICE);
    char update[FRAME_SIZE];
    std::time_t now = SOLSTICE;
    for (auto _ : state) {
        std::snprintf(panel_text[SLOT_LOCAL_TIME], PANEL_TEXT_WIDTH, "%s",
                      format_stamp_seconds(++now));
        benchmark::DoNotOptimize(compose_clock_update(80, 24, update));
    }
}
BENCHMARK(BM_ClockTick);

// The minute's tick: the panel, the picture drawn and reduced, and the whole frame.
void BM_FullRefreshAndFrame(benchmark::State& state)
{
    use_utc();
    char frame[FRAME_SIZE];
    moon_shades shades;
    std::time_t now = SOLSTICE;
    for (auto _ : state) {
        now += 60;
        refresh_panel(now);
        draw_moon_shades(phase_fraction, false, &shades);
        benchmark::DoNotOptimize(
            compose_frame(&shades, "Waxing gibbous", {true, true}, 80, 24, frame));
    }
}
BENCHMARK(BM_FullRefreshAndFrame);

void BM_DrawMoonShades(benchmark::State& state)
{
    moon_shades shades;
    double phase = 0;
    for (auto _ : state) {
        phase = phase >= 0.99 ? 0 : phase + 0.01;
        draw_moon_shades(phase, false, &shades);
        benchmark::DoNotOptimize(shades);
    }
}
BENCHMARK(BM_DrawMoonShades);

void BM_WriteJson(benchmark::State& state)
{
    use_utc();
    refresh_panel(SOLSTICE);
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        panel_record record;
        record_panel(SOLSTICE, false, &record);
        write_panel_json(sink, record);
    }
    std::fclose(sink);
}
BENCHMARK(BM_WriteJson);

// A status bar's template, with the next lunation computed for the phases already past.
void BM_WriteTemplate(benchmark::State& state)
{
    use_utc();
    refresh_panel(SOLSTICE);
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        panel_record record;
        record_panel(SOLSTICE, false, &record);
        write_template(sink,
                       "{percent}% full in {until_full}, first quarter in {until_first_quarter}",
                       record);
    }
    std::fclose(sink);
}
BENCHMARK(BM_WriteTemplate);

}   // namespace
