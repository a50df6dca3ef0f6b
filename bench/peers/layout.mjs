// The layout peer: the flexbox trees equivalent to the trees of compare_layout.cpp,
// built node for node in the same order. A container's margin is the flexbox padding,
// its spacing the gap; every child sits at the start of both axes.
import Yoga, { Align, Direction, Edge, FlexDirection, Gutter } from 'yoga-layout';
import { main, timeFresh, timePerCall } from './timing.mjs';

const margin = 5;
const spacing = 4;
const LEAF = 0, COLUMN = 1, ROW = 2;

// The shapes, as in compare_layout.cpp: [parent, placement, width, height] per node.
function nested(nodes, parent, placement, leaves, counter) {
  if (leaves <= 1) {
    const leaf = counter.leaf++;
    nodes.push([parent, LEAF, 20 + (leaf % 7), 10 + (leaf % 3)]);
    return;
  }
  const c = nodes.length;
  nodes.push([parent, placement, 0, 0]);
  const per = Math.floor((leaves + 9) / 10);
  for (let left = leaves; left > 0; left -= per)
    nested(nodes, c, placement === ROW ? COLUMN : ROW, left < per ? left : per, counter);
}

function nestedShape(leaves) {
  const nodes = [];
  nested(nodes, -1, COLUMN, leaves, { leaf: 0 });
  let seen = 0, changed = -1;
  nodes.forEach((n, i) => { if (n[1] === LEAF && seen++ === Math.floor(leaves / 2)) changed = i; });
  return { nodes, changed };
}

// The form's labels end on one guide and its rows align baselines in our engine; the
// nearest flexbox form keeps the sizes and aligns each row's children on their baselines.
function formShape(leaves) {
  const nodes = [[-1, COLUMN, 0, 0]];
  let changed = -1;
  for (let i = 0; i < Math.floor(leaves / 2); ++i) {
    const row = nodes.length;
    nodes.push([0, ROW, 0, 0, 'baseline']);
    nodes.push([row, LEAF, 30 + (i % 40), 12]);
    if (i === Math.floor(leaves / 4)) changed = nodes.length;
    nodes.push([row, LEAF, 120, 16 + (i % 2)]);
  }
  return { nodes, changed };
}

const config = Yoga.Config.create();
config.setPointScaleFactor(1);

function build(shape) {
  const made = shape.nodes.map(([parent, placement, width, height, align]) => {
    const node = Yoga.Node.create(config);
    if (placement === LEAF) {
      node.setWidth(width);
      node.setHeight(height);
    } else {
      node.setFlexDirection(placement === ROW ? FlexDirection.Row : FlexDirection.Column);
      node.setPadding(Edge.All, margin);
      node.setGap(Gutter.All, spacing);
      node.setAlignItems(align === 'baseline' ? Align.Baseline : Align.FlexStart);
    }
    return node;
  });
  shape.nodes.forEach(([parent], i) => {
    if (parent >= 0) made[parent].insertChild(made[i], made[parent].getChildCount());
  });
  return { nodes: made, root: made[0], changed: made[shape.changed], width: shape.nodes[shape.changed][2] };
}

const layout = (tree) => tree.root.calculateLayout(undefined, undefined, Direction.LTR);
const release = (tree) => tree.root.freeRecursive();

function change(tree, step) {
  tree.width += step % 2 ? 5 : -5;
  tree.changed.setWidth(tree.width);
}

function positions(tree) {
  const out = [];
  for (const n of tree.nodes)
    out.push(n.getComputedLeft(), n.getComputedTop(), n.getComputedWidth(), n.getComputedHeight());
  return out;
}

const cases = {};
for (const [shapeName, makeShape] of [['nested', nestedShape], ['form', formShape]]) {
  for (const n of [1000, 10000, 100000]) {
    const shape = makeShape(n);
    const count = shape.nodes.length;
    const withTree = (body) => {
      const tree = build(shape);
      try { return body(tree); } finally { release(tree); }
    };
    cases[`layout/${shapeName}/${n}`] = {
      results: () => withTree((t) => { layout(t); return positions(t); }),
      time: () => ({ per_node: timeFresh(() => build(shape), layout, release) / count }),
    };
    cases[`layout/${shapeName}/${n}/relayout`] = {
      results: () => withTree((t) => { layout(t); change(t, 1); layout(t); return positions(t); }),
      time: () => withTree((t) => {
        layout(t);
        let step = 0;
        return { per_node: timePerCall(() => { change(t, ++step); layout(t); }) / count };
      }),
    };
  }
}

main(cases);
