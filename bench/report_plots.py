"""SVG charts of a benchmark run for bench/report --plot DIR.

query-cost.svg  the cost of one query by name shape, for IsFeatureEnabled,
                GetFeatureStage and GetFeatureProperties, beside the frozen
                probe that is their baseline, with tracking ended and on;
throughput.svg  queries per second of all threads against the number of
                threads, for IsFeatureEnabled beside the host-side map
                under a shared mutex, per name shape;
startup.svg     the start-up series: InitFeatureManager's time beside the
                pugixml floor's against the runtime document's features,
                and the peak memory rise of each over the document's bytes.

Uses matplotlib (Debian python3-matplotlib) without a display. The files
carry no date and fixed ids, so the same results give the same bytes.
"""

import os


def _pyplot():
    try:
        import matplotlib
    except ImportError as error:
        raise SystemExit("bench/report --plot needs matplotlib "
                         "(Debian python3-matplotlib): %s" % error)
    matplotlib.use("svg")
    matplotlib.rcParams["svg.hashsalt"] = "qvfm-bench"
    matplotlib.rcParams["svg.fonttype"] = "none"  # text stays text
    import matplotlib.pyplot as pyplot
    return pyplot


def _save(pyplot, figure, directory, name):
    path = os.path.join(directory, name)
    figure.tight_layout()
    figure.savefig(path, format="svg", metadata={"Date": None})
    pyplot.close(figure)
    return path


def query_cost(pyplot, results, queries, shapes, tracking_modes, directory):
    figure, axes = pyplot.subplots(len(tracking_modes), len(queries),
                                   figsize=(4.2 * len(queries),
                                            3.2 * len(tracking_modes)),
                                   squeeze=False, sharey=True)
    positions = range(len(shapes))
    width = 0.4
    for row, tracking in enumerate(tracking_modes):
        for column, query in enumerate(queries):
            axis = axes[row][column]
            library = [results.time(f"Query/{query}/{tracking}/{shape}")
                       for shape in shapes]
            probe = [results.time(f"Frozen/{query}/{tracking}/{shape}")
                     for shape in shapes]
            axis.bar([p - width / 2 for p in positions],
                     [t or 0 for t in library], width, label="library",
                     color="#1f77b4")
            axis.bar([p + width / 2 for p in positions],
                     [t or 0 for t in probe], width, label="frozen probe",
                     color="#aaaaaa")
            axis.set_title(f"{query}, tracking {tracking}", fontsize=10)
            axis.set_xticks(list(positions))
            axis.set_xticklabels(shapes, rotation=35, ha="right", fontsize=8)
            if column == 0:
                axis.set_ylabel("ns per call")
            axis.grid(axis="y", alpha=0.3)
    axes[0][0].legend(fontsize=8)
    return _save(pyplot, figure, directory, "query-cost.svg")


def throughput(pyplot, results, shapes, thread_counts, directory):
    series = (("library: IsFeatureEnabled, tracking ended",
               "Query/IsFeatureEnabled/ended/{}"),
              ("host-side map under a shared_mutex", "UserMap/IsFeatureEnabled/{}"))
    figure, axes = pyplot.subplots(1, len(series), figsize=(10, 4),
                                   sharey=True, squeeze=False)
    measured = set()
    for axis, (title, pattern) in zip(axes[0], series):
        for index, shape in enumerate(shapes):
            name = pattern.format(shape)
            points = [(threads, 1e3 / results.time(name, threads))
                      for threads in thread_counts
                      if results.time(name, threads)]
            measured.update(p[0] for p in points)
            if points:
                axis.plot([p[0] for p in points], [p[1] for p in points],
                          "-o", color="C%d" % index, label=shape)
        axis.set_title(title, fontsize=10)
        axis.set_xscale("log", base=2)
        axis.set_ylim(bottom=0)
        axis.set_xlabel("threads")
        axis.grid(alpha=0.3)
    ticks = sorted(measured) or list(thread_counts)
    for axis in axes[0]:
        axis.set_xticks(ticks)
        axis.set_xticklabels([str(n) for n in ticks])
        axis.minorticks_off()
    axes[0][0].set_ylabel("million calls per second, all threads")
    axes[0][0].legend(fontsize=8)
    return _save(pyplot, figure, directory, "throughput.svg")


def startup_series(pyplot, results, sizes, directory):
    figure, (times, memory) = pyplot.subplots(1, 2, figsize=(10, 4))
    series = (("InitFeatureManager", "Startup/Init/runtime",
               "Startup/PeakMemory/InitDeinit", "#1f77b4"),
              ("pugixml parse + walk (floor)", "Startup/PugixmlFloor/runtime",
               "Startup/PeakMemory/PugixmlFloor", "#aaaaaa"),
              ("the reader's parser alone, nothing built", None,
               "Startup/PeakMemory/ParserAlone", "#d62728"))
    for label, timed, peak, color in series:
        points = [(n, results.time(f"{timed}/features:{n}") / 1e6)
                  for n in sizes
                  if timed and n and results.time(f"{timed}/features:{n}")]
        if points:
            times.plot([p[0] for p in points], [p[1] for p in points], "-o",
                       color=color, label=label)
        rises = [(n, results.counter(f"{peak}/features:{n}", "peak_rise_per_byte"))
                 for n in sizes if n]
        rises = [p for p in rises if p[1] is not None]
        if rises:
            memory.plot([p[0] for p in rises], [p[1] for p in rises], "-o",
                        color=color, label=label)
    times.set_xscale("log")
    times.set_yscale("log")
    times.set_xlabel("runtime document features")
    times.set_ylabel("ms per start-up")
    times.set_title("start-up time", fontsize=10)
    memory.set_xscale("log")
    memory.set_ylim(bottom=0)
    memory.set_xlabel("runtime document features")
    memory.set_ylabel("peak memory rise / document bytes")
    memory.set_title("peak memory of a start-up", fontsize=10)
    for axis in (times, memory):
        axis.grid(alpha=0.3)
        axis.legend(fontsize=8)
    return _save(pyplot, figure, directory, "startup.svg")


def write_plots(results, directory, queries, shapes, tracking_modes,
                thread_counts, series_sizes=()):
    """Writes the charts into `directory` (created); returns their paths."""
    pyplot = _pyplot()
    os.makedirs(directory, exist_ok=True)
    return [query_cost(pyplot, results, queries, shapes, tracking_modes,
                       directory),
            throughput(pyplot, results, shapes, thread_counts, directory),
            startup_series(pyplot, results, series_sizes, directory)]
