// Runs every comparison with its peer and prints one table (Markdown).
//
//   node bench/compare.mjs [BUILD_BENCH_DIR]      (default: build/release/bench)
//
// For each comparison: both sides print the values their cases compute; a case whose
// values differ from the peer's (numbers beyond 1e-9 relative, layout positions beyond
// 0.5 units) is reported as a mismatch and not timed. Then both sides time the cases
// that agree (medians of BENCH_REPETITIONS runs, at least 5) and the table shows, for
// every case and unit, our time, the peer's and the ratio ours / peer.
//
// Our side is a Google Benchmark program; a peer is either a Node.js runner under
// bench/peers/, or benchmarks named "peer/<case>" inside our program (muparser).
import { execFileSync } from 'node:child_process';
import { cpus } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const binaries = path.resolve(process.argv[2] ?? path.join(here, '..', 'build', 'release', 'bench'));
const repetitions = Math.max(5, Number(process.env.BENCH_REPETITIONS ?? 5));
const minTime = Number(process.env.BENCH_MIN_TIME ?? 0.2);

// tolerance(ours, peer) -> whether the two values agree.
const relative = (a, b) => a === b || Math.abs(a - b) <= 1e-9 * Math.max(Math.abs(a), Math.abs(b));
const position = (a, b) => Math.abs(a - b) <= 0.5;

const comparisons = [
  { program: 'compare_expressions', peer: 'muparser', agree: relative },
  { program: 'compare_sheet', peer: '@preact/signals-core', runner: 'sheet.mjs', agree: relative },
  {
    program: 'compare_layout', peer: 'yoga-layout', runner: 'layout.mjs', agree: position,
    // Guides have no flexbox counterpart: these shapes are timed, their positions not compared.
    unchecked: /^layout\/form\//,
  },
];

const run = (file, args) => execFileSync(file, args, { encoding: 'utf8', maxBuffer: 1 << 30, stdio: ['ignore', 'pipe', 'inherit'] });
const json = (text) => JSON.parse(text, (k, v) => (v === 'nan' ? NaN : v === 'inf' ? Infinity : v === '-inf' ? -Infinity : v));
const node = (runner, args, flags = []) => json(run(process.execPath, [...flags, path.join(here, 'peers', runner), ...args]));
const ours = (c, args) => run(path.join(binaries, c.program), args);
const escape = (name) => name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// Medians of our benchmarks: {name: {per_<unit>: seconds}}.
function benchmark(c, names) {
  if (!names.length) return {};
  const out = json(ours(c, [
    `--benchmark_filter=^(${names.map(escape).join('|')})$`,
    `--benchmark_repetitions=${repetitions}`, '--benchmark_report_aggregates_only=true',
    `--benchmark_min_time=${minTime}`, '--benchmark_format=json',
  ]));
  const times = {};
  for (const b of out.benchmarks) {
    if (b.aggregate_name !== 'median') continue;
    times[b.run_name] = Object.fromEntries(Object.entries(b).filter(([k]) => k.startsWith('per_') && k !== 'per_family_instance_index'));
  }
  return times;
}

function check(c, mine, theirs) {
  const status = {};
  for (const [name, values] of Object.entries(mine)) {
    if (name.startsWith('peer/')) continue;
    const other = theirs[name];
    if (c.unchecked?.test(name)) status[name] = 'not compared';
    else if (!other) status[name] = 'no peer values';
    else if (other.length !== values.length) status[name] = `mismatch: ${values.length} values, peer ${other.length}`;
    else {
      const i = values.findIndex((v, j) => !c.agree(v, other[j]));
      status[name] = i < 0 ? 'ok' : `mismatch at ${i}: ${values[i]} vs ${other[i]}`;
    }
  }
  return status;
}

const rows = [];
const memory = [];
for (const c of comparisons) {
  const mine = json(ours(c, ['--results']));
  const peerValues = c.runner
    ? node(c.runner, ['--results'])
    : Object.fromEntries(Object.entries(mine).filter(([k]) => k.startsWith('peer/')).map(([k, v]) => [k.slice(5), v]));
  const status = check(c, mine, peerValues);
  // Cases without values (compiling, creation) are timed as they are.
  const all = ours(c, ['--benchmark_list_tests=true']).split('\n').filter((n) => n && !n.startsWith('peer/'));
  const timed = all.filter((n) => !(n in status) || status[n] === 'ok' || status[n] === 'not compared');
  const ourTimes = benchmark(c, timed);
  const peerTimes = c.runner
    ? node(c.runner, ['--time', timed.join(',')])
    : Object.fromEntries(Object.entries(benchmark(c, timed.map((n) => `peer/${n}`))).map(([k, v]) => [k.slice(5), v]));
  for (const name of all) {
    const note = status[name] ?? '';
    if (!timed.includes(name)) {
      rows.push([name, '', '', '', '', note]);
      continue;
    }
    for (const [unit, t] of Object.entries(ourTimes[name] ?? {})) {
      const p = peerTimes[name]?.[unit];
      rows.push([name, unit.slice(4), t, p, p ? (t / p).toFixed(2) : '', note === 'ok' ? '' : note]);
    }
  }
  const peerMemory = c.runner ? node(c.runner, ['--memory'], ['--expose-gc']) : {};
  for (const [name, [bytes]] of Object.entries(json(ours(c, ['--memory']))))
    memory.push([name, bytes, peerMemory[name]?.[0]]);
}

const time = (s) => {
  if (typeof s !== 'number') return '';
  if (s < 1e-6) return `${(s * 1e9).toFixed(1)} ns`;
  if (s < 1e-3) return `${(s * 1e6).toFixed(2)} µs`;
  return `${(s * 1e3).toFixed(2)} ms`;
};
const bytes = (b) => (typeof b === 'number' ? `${b.toFixed(0)} B` : '');

console.log(`Processor: ${cpus()[0]?.model ?? 'unknown'} (${cpus().length} logical CPUs); medians of ${repetitions} runs.\n`);
console.log('| case | per | ours | peer | ours/peer | note |');
console.log('|---|---|---:|---:|---:|---|');
for (const [name, unit, t, p, ratio, note] of rows)
  console.log(`| ${name} | ${unit} | ${time(t)} | ${time(p)} | ${ratio} | ${note} |`);
console.log('\n| memory | ours | peer |');
console.log('|---|---:|---:|');
for (const [name, b, p] of memory) console.log(`| ${name} | ${bytes(b)} | ${bytes(p)} |`);
