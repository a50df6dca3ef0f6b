// Timing and output shared by the peer runners. A runner is started as
//   node <runner>.mjs --results          prints the values of every case (JSON)
//   node <runner>.mjs --time CASE,...    prints {case: {per_<unit>: seconds}} (JSON)
//   node <runner>.mjs --memory           prints {case: [bytes per unit]} where measurable
// Times are medians over `repetitions` runs; a run repeats its body until it has taken
// at least `minTime` seconds.

export const options = {
  repetitions: Number(process.env.BENCH_REPETITIONS ?? 5),
  minTime: Number(process.env.BENCH_MIN_TIME ?? 0.2),
};

const now = () => Number(process.hrtime.bigint()) / 1e9;

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

// Seconds per call of `body`, the median of the repetitions (after one warm-up run).
export function timePerCall(body) {
  const run = () => {
    let calls = 0;
    const start = now();
    let elapsed = 0;
    for (let batch = 1; elapsed < options.minTime; batch *= 2) {
      for (let i = 0; i < batch; ++i) body();
      calls += batch;
      elapsed = now() - start;
    }
    return elapsed / calls;
  };
  run();
  const runs = [];
  for (let r = 0; r < options.repetitions; ++r) runs.push(run());
  return median(runs);
}

// Seconds per call of `timed`, where every call needs fresh state from `prepare` (not
// timed): for work the peer caches, such as a first layout.
export function timeFresh(prepare, timed, release = () => {}) {
  const run = () => {
    let calls = 0;
    let elapsed = 0;
    while (elapsed < options.minTime) {
      const state = prepare();
      const start = now();
      timed(state);
      elapsed += now() - start;
      release(state);
      ++calls;
    }
    return elapsed / calls;
  };
  run();
  const runs = [];
  for (let r = 0; r < options.repetitions; ++r) runs.push(run());
  return median(runs);
}

const finite = (v) => (Number.isNaN(v) ? 'nan' : v === Infinity ? 'inf' : v === -Infinity ? '-inf' : v);

// `cases` maps a case name to { results?(): number[], time?(): {per_<unit>: seconds},
// memory?(): number }; a case without one of them takes no part in that mode.
export function main(cases) {
  const args = process.argv.slice(2);
  const out = {};
  if (args[0] === '--results') {
    for (const [name, c] of Object.entries(cases)) if (c.results) out[name] = c.results().map(finite);
  } else if (args[0] === '--time') {
    for (const name of (args[1] ?? '').split(',').filter(Boolean)) {
      if (!cases[name]?.time) throw new Error(`no timed case ${name}`);
      out[name] = cases[name].time();
    }
  } else if (args[0] === '--memory') {
    for (const [name, c] of Object.entries(cases)) if (c.memory) {
        const bytes = c.memory();
        if (bytes !== undefined) out[name] = [bytes];
      }
  } else {
    throw new Error('usage: --results | --time CASE,... | --memory');
  }
  process.stdout.write(JSON.stringify(out) + '\n');
}
