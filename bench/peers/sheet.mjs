// The sheet peer: the graphs of compare_sheet.cpp as signals and computeds, with an
// effect on the output.
//
// The peer evaluates a chain recursively, as deep as the chain is long: the runner
// runs itself in a worker with a stack large enough for the longest chain.
import { computed, effect, signal } from '@preact/signals-core';
import { Worker, isMainThread } from 'node:worker_threads';
import { main, timePerCall } from './timing.mjs';

if (isMainThread) {
  new Worker(new URL(import.meta.url), { argv: process.argv.slice(2), resourceLimits: { stackSizeMb: 256 } })
    .on('error', (e) => { console.error(e); process.exitCode = 1; });
} else {
  run();
}

function chain(input, n) {
  let last = computed(() => input.value + 1);
  for (let i = 1; i < n; ++i) {
    const previous = last;
    last = computed(() => previous.value + 1);
  }
  return last;
}

function fanOut(input, n) {
  const cells = [];
  for (let i = 0; i < n; ++i) cells.push(computed(() => input.value + i));
  return computed(() => cells.map((c) => c.value));
}

function diamond(input, n) {
  const width = 10;
  let layer = Array(width).fill(input);
  for (let i = 0; i < n; i += width) {
    const before = layer;
    layer = before.map((_, j) => computed(() => (before[j].value + before[(j + 1) % width].value) / 2 + 1));
  }
  const last = layer;
  return computed(() => last.map((c) => c.value));
}

// A graph with the effect that stands for the monitor on the output.
function model(shape, n, record) {
  const input = signal(0);
  const out = shape(input, n);
  const m = { input, notified: 0, dispose: null };
  m.dispose = effect(() => {
    const value = out.value;
    ++m.notified;
    if (record) record(value);
  });
  return m;
}

function run() {
  const cases = {};
  for (const [name, shape] of [['chain', chain], ['fan_out', fanOut], ['diamond', diamond]]) {
    for (const n of [100, 1000, 10000]) {
      cases[`sheet/${name}/${n}`] = {
        results: () => {
          const seen = [];
          let recording = false;
          const m = model(shape, n, (v) => { if (recording) seen.push(...[v].flat()); });
          recording = true;
          for (const x of [1, 2, 3]) m.input.value = x;
          m.dispose();
          return seen;
        },
        time: () => {
          const m = model(shape, n);
          let x = 0;
          const t = timePerCall(() => { m.input.value = x += 1; });
          if (m.notified !== x + 1) throw new Error('the effect missed an update');
          m.dispose();
          return { per_update: t, per_cell: t / n };
        },
      };
      cases[`sheet/${name}/${n}/create`] = {
        time: () => ({ per_cell: timePerCall(() => model(shape, n).dispose()) / n }),
      };
    }
    // Heap bytes per cell, when Node.js runs with --expose-gc.
    cases[`memory/sheet_cell/${name}/10000`] = {
      memory: () => {
        if (!globalThis.gc) return undefined;
        globalThis.gc();
        const before = process.memoryUsage().heapUsed;
        const m = model(shape, 10000);
        globalThis.gc();
        const bytes = (process.memoryUsage().heapUsed - before) / 10002;
        m.dispose();
        return bytes;
      },
    };
  }

  main(cases);
}
