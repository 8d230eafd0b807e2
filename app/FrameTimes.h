// Per-frame timings of the windowed loop, printed with --stats (frame-time benchmarks read them).
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

// Collects one duration per frame in seconds for each stage and prints the median and 99th
// percentile in milliseconds. Print works on copies, so the lists keep their frame order.
struct FrameTimes {
  std::vector<double> frame, logic, render, submit, upload, prepare, driver;
  static double Percentile(std::vector<double> v, double p) {
    // Without this return, size() - 1 would wrap round on an empty list.
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    // Picks the nearest rank without interpolating: 100 values at 0.99 give 98.51, cut to index
    // 98.
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
  }
  void Print() const {
    std::printf("frames %zu\n", frame.size());
    std::printf("frame_ms median %.3f p99 %.3f\n", Percentile(frame, 0.5) * 1e3, Percentile(frame, 0.99) * 1e3);
    std::printf("logic_ms median %.3f p99 %.3f\n", Percentile(logic, 0.5) * 1e3, Percentile(logic, 0.99) * 1e3);
    std::printf("render_total_ms median %.3f p99 %.3f\n", Percentile(render, 0.5) * 1e3, Percentile(render, 0.99) * 1e3);
    std::printf("draw_submit_ms median %.3f p99 %.3f\n", Percentile(submit, 0.5) * 1e3, Percentile(submit, 0.99) * 1e3);
    std::printf("upload_ms median %.3f p99 %.3f\n", Percentile(upload, 0.5) * 1e3, Percentile(upload, 0.99) * 1e3);
    std::printf("draw_prepare_ms median %.3f p99 %.3f\n", Percentile(prepare, 0.5) * 1e3, Percentile(prepare, 0.99) * 1e3);
    std::printf("gl_calls_ms median %.3f p99 %.3f\n", Percentile(driver, 0.5) * 1e3, Percentile(driver, 0.99) * 1e3);
    std::vector<double> cpu(logic.size());
    // Summed frame by frame, since percentiles of separate lists do not add up; prepare and upload
    // need at least as many entries as logic.
    for (size_t i = 0; i < logic.size(); ++i) cpu[i] = logic[i] + prepare[i] + upload[i];
    std::printf("game_cpu_ms median %.3f p99 %.3f\n", Percentile(cpu, 0.5) * 1e3, Percentile(cpu, 0.99) * 1e3);
    std::fflush(stdout);
  }
};
