// Runs every comparison with its peers and prints the tables (Markdown).
//
//   node bench/compare.mjs [BUILD_BENCH_DIR]      (default: build/release/bench)
//
// For each comparison: both sides print the values their cases compute; a case whose
// values differ from a peer's (numbers beyond 1e-9 relative, layout positions beyond
// 0.5 units) is reported as a mismatch and not timed against that peer. Cases that are
// not the same work on both sides (`different`) are timed but not checked, and stand in
// a table of their own without a ratio.
//
// Timing alternates: for every case, each repetition runs our side once, then each peer
// once, so that both halves of a ratio see the same load on a shared machine; the table
// shows the medians of BENCH_REPETITIONS (at least 5) such rounds.
//
// Instruction counts (BENCH_INSTRUCTIONS=0 skips them): every case of ours, and of the
// peers that run inside our program, runs once more under callgrind, collecting only
// its measured part; the count per unit does not move with the machine's load.
//
// Our side is a Google Benchmark program; a peer is either a Node.js runner under
// bench/peers/, or benchmarks named "<peer>/<case>" inside our program (muparser, fparser).
//
// The bridge (bridge_bench, when the build has it) has no peer: its cases are timed and
// counted the same way and stand in the not-the-same-work table, per control, with the
// heap a built view holds per control in the memory table.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { cpus, tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const binaries = path.resolve(process.argv[2] ?? path.join(here, '..', 'build', 'release', 'bench'));
const repetitions = Math.max(5, Number(process.env.BENCH_REPETITIONS ?? 5));
const minTime = Number(process.env.BENCH_MIN_TIME ?? 0.2);
const instructions = process.env.BENCH_INSTRUCTIONS !== '0';

// tolerance(ours, peer) -> whether the two values agree.
const relative = (a, b) => a === b || Math.abs(a - b) <= 1e-9 * Math.max(Math.abs(a), Math.abs(b));
const position = (a, b) => Math.abs(a - b) <= 0.5;

const comparisons = [
  {
    program: 'compare_expressions', agree: relative,
    peers: [{ name: 'muparser', prefix: 'muparser/' }, { name: 'fparser', prefix: 'fparser/' }],
  },
  {
    program: 'compare_sheet', agree: relative, peers: [{ name: '@preact/signals-core', runner: 'sheet.mjs' }],
    // Ours parses a sheet text; the peer builds its graph in code.
    different: /\/create$/,
  },
  {
    program: 'compare_layout', agree: position, peers: [{ name: 'yoga-layout', runner: 'layout.mjs' }],
    // Guides have no flexbox counterpart: the form is the nearest flexbox form, not the same work.
    different: /^layout\/form\//,
  },
];

const run = (file, args, env = {}) => execFileSync(file, args, {
  encoding: 'utf8', maxBuffer: 1 << 30, stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, ...env },
});
const json = (text) => JSON.parse(text, (k, v) => (v === 'nan' ? NaN : v === 'inf' ? Infinity : v === '-inf' ? -Infinity : v));
const node = (runner, args, flags = [], env = {}) => json(run(process.execPath, [...flags, path.join(here, 'peers', runner), ...args], env));
const program = (c) => path.join(binaries, c.program);
const escape = (name) => name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const median = (values) => {
  const sorted = values.filter((v) => typeof v === 'number').sort((a, b) => a - b);
  if (!sorted.length) return undefined;
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// One run of one benchmark of our program: {per_<unit>: seconds}.
function benchmarkOnce(c, name) {
  const out = json(run(program(c), [
    `--benchmark_filter=^${escape(name)}$`, '--benchmark_repetitions=1',
    `--benchmark_min_time=${minTime}`, '--benchmark_format=json',
  ]));
  const b = out.benchmarks.find((x) => x.run_name === name || x.name === name);
  if (!b) throw new Error(`${c.program}: no benchmark ${name}`);
  return Object.fromEntries(Object.entries(b).filter(([k]) => k.startsWith('per_') && k !== 'per_family_instance_index'));
}

// One timing of `name` on one side: ours (peer undefined) or a peer.
function timeOnce(c, peer, name) {
  if (!peer) return benchmarkOnce(c, name);
  if (peer.prefix) return benchmarkOnce(c, peer.prefix + name);
  return node(peer.runner, ['--time', name], [], { BENCH_REPETITIONS: '1' })[name];
}

// Instructions per unit of one benchmark of our program: {per_<unit>: count}.
function instructionsOnce(c, name) {
  const dir = mkdtempSync(path.join(tmpdir(), 'qmv-callgrind-'));
  try {
    const units = path.join(dir, 'units.json');
    execFileSync('valgrind', [
      '--tool=callgrind', '--collect-atstart=no', `--callgrind-out-file=${path.join(dir, 'out.%p')}`,
      program(c), `--benchmark_filter=^${escape(name)}$`, '--benchmark_repetitions=1',
      '--benchmark_min_time=0.01', '--benchmark_format=json',
    ], { stdio: ['ignore', 'ignore', 'ignore'], env: { ...process.env, QMV_BENCH_UNITS: units } });
    let total = 0;
    for (const f of readdirSync(dir).filter((f) => f.startsWith('out.'))) {
      const m = readFileSync(path.join(dir, f), 'utf8').match(/^(?:totals|summary): (\d+)/m);
      if (m) total += Number(m[1]);
    }
    const done = JSON.parse(readFileSync(units, 'utf8'));
    return Object.fromEntries(Object.entries(done).map(([unit, n]) => [`per_${unit}`, n > 0 ? total / n : undefined]));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

function check(c, mine, theirs, name) {
  if (c.different?.test(name)) return 'not the same work';
  const values = mine[name];
  const other = theirs[name];
  if (!values) return 'ok'; // cases without values (compiling) are timed as they are
  if (!other) return 'no peer values';
  if (other.length !== values.length) return `mismatch: ${values.length} values, peer ${other.length}`;
  const i = values.findIndex((v, j) => !c.agree(v, other[j]));
  return i < 0 ? 'ok' : `mismatch at ${i}: ${values[i]} vs ${other[i]}`;
}

const same = [];      // [case, unit, ours, peer, peer's, ratio, our instructions, peer's instructions, note]
const different = []; // [case, unit, ours, peer, peer's, our instructions]
const memory = [];
for (const c of comparisons) {
  const mine = json(run(program(c), ['--results']));
  const prefixes = c.peers.filter((p) => p.prefix).map((p) => p.prefix);
  const all = run(program(c), ['--benchmark_list_tests=true']).split('\n')
    .filter((n) => n && !prefixes.some((p) => n.startsWith(p)));
  const peerValues = c.peers.map((p) => (p.runner
    ? node(p.runner, ['--results'])
    : Object.fromEntries(Object.entries(mine).filter(([k]) => k.startsWith(p.prefix)).map(([k, v]) => [k.slice(p.prefix.length), v]))));

  for (const name of all) {
    const status = c.peers.map((p, i) => check(c, mine, peerValues[i], name));
    const timedPeers = c.peers.filter((p, i) => status[i] === 'ok' || status[i] === 'not the same work');
    const ours = [];
    const theirs = new Map(timedPeers.map((p) => [p, []]));
    if (timedPeers.length)
      for (let r = 0; r < repetitions; ++r) {
        ours.push(timeOnce(c, undefined, name));
        for (const p of timedPeers) theirs.get(p).push(timeOnce(c, p, name));
      }
    const counted = instructions && timedPeers.length ? instructionsOnce(c, name) : {};
    c.peers.forEach((p, i) => {
      const times = theirs.get(p);
      if (!times) {
        same.push([name, '', undefined, p.name, undefined, '', '', '', status[i]]);
        return;
      }
      const peerCounted = instructions && p.prefix ? instructionsOnce(c, p.prefix + name) : {};
      for (const unit of Object.keys(ours[0] ?? {})) {
        const t = median(ours.map((o) => o[unit]));
        const pt = median(times.map((o) => o?.[unit]));
        const label = unit.slice(4);
        if (status[i] === 'not the same work') different.push([name, label, t, p.name, pt, counted[unit]]);
        else same.push([name, label, t, p.name, pt, pt ? (t / pt).toFixed(2) : '', counted[unit], peerCounted[unit], '']);
      }
    });
  }
  const peerMemory = Object.assign({}, ...c.peers.filter((p) => p.runner).map((p) => node(p.runner, ['--memory'], ['--expose-gc'])));
  for (const [name, [bytes]] of Object.entries(json(run(program(c), ['--memory']))))
    memory.push([name, bytes, peerMemory[name]?.[0]]);
}

// The bridge: no peer does its work.
const bridge = { program: 'bridge_bench' };
if (existsSync(program(bridge))) {
  const names = run(program(bridge), ['--benchmark_list_tests=true']).split('\n').filter(Boolean);
  for (const name of names) {
    const rounds = [];
    let heap;
    for (let r = 0; r < repetitions; ++r) {
      const out = json(run(program(bridge), [
        `--benchmark_filter=^${escape(name)}$`, '--benchmark_repetitions=1',
        `--benchmark_min_time=${minTime}`, '--benchmark_format=json',
      ]));
      const b = out.benchmarks.find((x) => x.run_name === name || x.name === name);
      if (!b) throw new Error(`bridge_bench: no benchmark ${name}`);
      rounds.push(b.per_control);
      heap = b.heap_per_control ?? heap;
    }
    const counted = instructions ? instructionsOnce(bridge, name) : {};
    different.push([`bridge/${name}`, 'control', median(rounds), '(none)', undefined, counted.per_control]);
    if (heap !== undefined) memory.push([`memory/bridge/${name}`, heap, undefined]);
  }
}

const time = (s) => {
  if (typeof s !== 'number') return '';
  if (s < 1e-6) return `${(s * 1e9).toFixed(1)} ns`;
  if (s < 1e-3) return `${(s * 1e6).toFixed(2)} µs`;
  return `${(s * 1e3).toFixed(2)} ms`;
};
const count = (n) => (typeof n === 'number' ? n.toFixed(0) : '');
const bytes = (b) => (typeof b === 'number' ? `${b.toFixed(0)} B` : '');

console.log(`Processor: ${cpus()[0]?.model ?? 'unknown'} (${cpus().length} logical CPUs); medians of ${repetitions} alternating runs.\n`);
console.log('Same work on both sides:\n');
console.log('| case | per | ours | peer | peer time | ours/peer | instructions, ours | instructions, peer | note |');
console.log('|---|---|---:|---|---:|---:|---:|---:|---|');
for (const [name, unit, t, peer, p, ratio, i, pi, note] of same)
  console.log(`| ${name} | ${unit} | ${time(t)} | ${peer} | ${time(p)} | ${ratio} | ${count(i)} | ${count(pi)} | ${note} |`);
if (different.length) {
  console.log('\nNot the same work (timed side by side, no ratio):\n');
  console.log('| case | per | ours | peer | peer time | instructions, ours |');
  console.log('|---|---|---:|---|---:|---:|');
  for (const [name, unit, t, peer, p, i] of different)
    console.log(`| ${name} | ${unit} | ${time(t)} | ${peer} | ${time(p)} | ${count(i)} |`);
}
console.log('\n| memory | ours | peer |');
console.log('|---|---:|---:|');
for (const [name, b, p] of memory) console.log(`| ${name} | ${bytes(b)} | ${bytes(p)} |`);
