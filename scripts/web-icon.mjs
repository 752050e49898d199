// The app's icon, drawn from the game itself: the standard turkey of assets/templates/Turkey.json,
// primitive by primitive (its boxes, spheres, cylinders, cones, capsules and wedges with their
// colours and transforms), ray-cast in a three-quarter view under the title screen's sky, sun
// and grass (assets/templates/TitleFarmyard.json). Square, full-bleed and with the turkey inside
// the middle 70 %, so a launcher may cut it to any mask shape.
//
//   import { renderIcon } from './web-icon.mjs';  renderIcon(assetsDir, 192) -> PNG bytes
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const DEG = Math.PI / 180;

// ---- affine transforms as 3x4 row-major arrays [r00 r01 r02 tx, r10 ..., r20 ...]
function mul(a, b) {
  const o = new Array(12);
  for (let r = 0; r < 3; ++r) {
    for (let c = 0; c < 4; ++c) {
      let s = c === 3 ? a[r * 4 + 3] : 0;
      for (let k = 0; k < 3; ++k) s += a[r * 4 + k] * b[k * 4 + c];
      o[r * 4 + c] = s;
    }
  }
  return o;
}
function rotX(d) { const c = Math.cos(d * DEG), s = Math.sin(d * DEG); return [1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0]; }
function rotY(d) { const c = Math.cos(d * DEG), s = Math.sin(d * DEG); return [c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0]; }
function rotZ(d) { const c = Math.cos(d * DEG), s = Math.sin(d * DEG); return [c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0]; }
// The game's order: translation, then the rotation (about z, then x, then y), then the scale.
function trs(p = [0, 0, 0], r = [0, 0, 0], s = [1, 1, 1]) {
  const rot = mul(rotY(r[1]), mul(rotX(r[0]), rotZ(r[2])));
  const m = mul(rot, [s[0], 0, 0, 0, 0, s[1], 0, 0, 0, 0, s[2], 0]);
  m[3] = p[0]; m[7] = p[1]; m[11] = p[2];
  return m;
}
function invert(m) {
  const [a, b, c, , d, e, f, , g, h, i] = m;
  const A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const det = a * A + b * B + c * C;
  const r = [A, -(b * i - c * h), b * f - c * e, 0, B, a * i - c * g, -(a * f - c * d), 0,
    C, -(a * h - b * g), a * e - b * d, 0].map((v) => v / det);
  for (let row = 0; row < 3; ++row)
    r[row * 4 + 3] = -(r[row * 4] * m[3] + r[row * 4 + 1] * m[7] + r[row * 4 + 2] * m[11]);
  return r;
}
const point = (m, p) => [0, 1, 2].map((r) => m[r * 4] * p[0] + m[r * 4 + 1] * p[1] + m[r * 4 + 2] * p[2] + m[r * 4 + 3]);
const dir = (m, v) => [0, 1, 2].map((r) => m[r * 4] * v[0] + m[r * 4 + 1] * v[1] + m[r * 4 + 2] * v[2]);
const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const norm = (v) => { const l = Math.hypot(...v) || 1; return v.map((x) => x / l); };
const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];

// ---- the primitives in their own unit space, as the game's mesh library makes them: box,
// sphere, cylinder, cone and wedge fill the unit cube around the origin; the capsule is 1 wide
// and 2 tall.
const shapes = {
  box: { half: [0.5, 0.5, 0.5], inside: () => true,
    normal: (p) => { const a = p.map(Math.abs); const k = a.indexOf(Math.max(...a)); const n = [0, 0, 0]; n[k] = Math.sign(p[k]); return n; } },
  sphere: { half: [0.5, 0.5, 0.5], inside: (p) => dot(p, p) <= 0.25, normal: (p) => p },
  cylinder: { half: [0.5, 0.5, 0.5], inside: (p) => p[0] * p[0] + p[2] * p[2] <= 0.25,
    normal: (p) => (Math.abs(p[1]) > 0.49 ? [0, Math.sign(p[1]), 0] : [p[0], 0, p[2]]) },
  cone: { half: [0.5, 0.5, 0.5], inside: (p) => Math.hypot(p[0], p[2]) <= 0.5 * (0.5 - p[1]),
    normal: (p) => (p[1] < -0.49 ? [0, -1, 0] : norm([p[0], 0.5 * Math.hypot(p[0], p[2]) + 0.001, p[2]])) },
  capsule: { half: [0.5, 1, 0.5],
    inside: (p) => { const y = Math.max(-0.5, Math.min(0.5, p[1])); return p[0] * p[0] + (p[1] - y) ** 2 + p[2] * p[2] <= 0.25; },
    normal: (p) => { const y = Math.max(-0.5, Math.min(0.5, p[1])); return [p[0], p[1] - y, p[2]]; } },
  // The slope runs from the bottom front edge to the top back edge: solid where y <= z.
  wedge: { half: [0.5, 0.5, 0.5], inside: (p) => p[1] <= p[2],
    normal: (p) => (Math.abs(p[1] - p[2]) < 0.01 ? [0, 1, -1] : shapes.box.normal(p)) },
};

function collect(node, parent, out) {
  const m = mul(parent, trs(node.position, node.rotation, node.scale));
  for (const c of node.components ?? []) {
    const shape = shapes[String(c.shape).toLowerCase()];
    if (c.type !== 'Primitive' || !shape) continue;
    const world = mul(m, trs([0, 0, 0], [0, 0, 0], c.size ?? [1, 1, 1]));
    out.push({ shape, world, inverse: invert(world), color: c.color ?? [0.8, 0.8, 0.8] });
  }
  for (const child of node.children ?? []) collect(child, m, out);
  return out;
}

// The ray's span inside the shape's box, in the ray's own parameter, or null.
function slab(o, d, half) {
  let t0 = -Infinity, t1 = Infinity;
  for (let k = 0; k < 3; ++k) {
    if (Math.abs(d[k]) < 1e-12) {
      if (Math.abs(o[k]) > half[k]) return null;
      continue;
    }
    let a = (-half[k] - o[k]) / d[k], b = (half[k] - o[k]) / d[k];
    if (a > b) [a, b] = [b, a];
    t0 = Math.max(t0, a);
    t1 = Math.min(t1, b);
  }
  return t0 <= t1 ? [t0, t1] : null;
}

function hit(prim, o, d) {
  const lo = point(prim.inverse, o), ld = dir(prim.inverse, d);
  const span = slab(lo, ld, prim.shape.half);
  if (!span) return null;
  const at = (t) => [lo[0] + ld[0] * t, lo[1] + ld[1] * t, lo[2] + ld[2] * t];
  const steps = 48;
  let before = span[0];
  for (let i = 0; i <= steps; ++i) {
    const t = span[0] + ((span[1] - span[0]) * i) / steps;
    if (prim.shape.inside(at(t))) {
      let lo2 = i === 0 ? t : before, hi = t;
      for (let k = 0; k < 10 && i > 0; ++k) {
        const mid = (lo2 + hi) / 2;
        if (prim.shape.inside(at(mid))) hi = mid; else lo2 = mid;
      }
      const local = at(hi);
      // A normal goes to the world by the inverse's transpose.
      const n = prim.shape.normal(local);
      const inv = prim.inverse;
      const world = norm([inv[0] * n[0] + inv[4] * n[1] + inv[8] * n[2],
        inv[1] * n[0] + inv[5] * n[1] + inv[9] * n[2], inv[2] * n[0] + inv[6] * n[1] + inv[10] * n[2]]);
      return { t: hi, normal: world };
    }
    before = t;
  }
  return null;
}

function findComponent(node, type) {
  for (const c of node.components ?? []) if (c.type === type) return c;
  for (const child of node.children ?? []) {
    const found = findComponent(child, type);
    if (found) return found;
  }
  return null;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
export function encodePng(rgb, size) {
  const raw = Buffer.alloc(size * (size * 3 + 1));
  for (let y = 0; y < size; ++y) {
    raw[y * (size * 3 + 1)] = 0;
    rgb.copy(raw, y * (size * 3 + 1) + 1, y * size * 3, (y + 1) * size * 3);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8;  // bits a channel
  ihdr[9] = 2;  // RGB
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

export function renderIcon(assets, size) {
  const turkey = JSON.parse(fs.readFileSync(path.join(assets, 'templates/Turkey.json'), 'utf8'));
  const yard = JSON.parse(fs.readFileSync(path.join(assets, 'templates/TitleFarmyard.json'), 'utf8'));
  const env = findComponent(yard, 'Environment') ?? {};
  const terrain = findComponent(yard, 'Terrain') ?? {};
  const skyTop = env.skyTop ?? [0.22, 0.26, 0.5];
  const skyHorizon = env.skyHorizon ?? [1, 0.62, 0.42];
  const sunColor = env.sunColor ?? [1, 0.95, 0.85];
  const grass = terrain.color ?? [0.36, 0.62, 0.24];
  const model = (turkey.children ?? []).find((c) => c.name === 'Model') ?? turkey;
  const prims = collect({ ...model, position: [0, 0, 0], scale: [1, 1, 1] }, trs(), []);

  // A three-quarter view from the turkey's front left, a little from above.
  const toEye = norm([Math.sin(-40 * DEG), 0.32, Math.cos(-40 * DEG)]);
  const forward = toEye.map((v) => -v);
  const right = norm(cross(forward, [0, 1, 0]));
  const up = cross(right, forward);
  let minU = Infinity, maxU = -Infinity, minV = Infinity, maxV = -Infinity;
  const centre = [0, 0, 0];
  for (const p of prims) {
    for (const sx of [-1, 1]) for (const sy of [-1, 1]) for (const sz of [-1, 1]) {
      const h = p.shape.half;
      const w = point(p.world, [sx * h[0], sy * h[1], sz * h[2]]);
      minU = Math.min(minU, dot(w, right)); maxU = Math.max(maxU, dot(w, right));
      minV = Math.min(minV, dot(w, up)); maxV = Math.max(maxV, dot(w, up));
    }
  }
  const span = Math.max(maxU - minU, maxV - minV) / 0.66;  // the turkey in the middle two thirds
  const midU = (minU + maxU) / 2, midV = (minV + maxV) / 2 - span * 0.02;
  const sun = norm([-0.5, 0.8, 0.6]);

  const ss = 3;  // samples a side, for smooth edges
  const rgb = Buffer.alloc(size * size * 3);
  const groundLine = 0.7;  // where the grass begins, down the icon
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < ss; ++sy) for (let sx = 0; sx < ss; ++sx) {
        const fx = (x + (sx + 0.5) / ss) / size, fy = (y + (sy + 0.5) / ss) / size;
        // Behind: the title's dusk sky down to its horizon glow, and a rounded hill of grass.
        let c;
        const hill = groundLine + 0.06 * (2 * fx - 1) ** 2;
        if (fy < hill) {
          const k = Math.min(1, fy / hill) ** 1.4;
          c = [0, 1, 2].map((i) => skyTop[i] + (skyHorizon[i] - skyTop[i]) * k);
        } else {
          const k = Math.min(1, (fy - hill) / (1 - hill));
          c = grass.map((g) => g * (1 - 0.35 * k));
        }
        const u = midU + (fx - 0.5) * span, v = midV - (fy - 0.5) * span;
        const o = [0, 1, 2].map((i) => centre[i] + right[i] * u + up[i] * v + toEye[i] * 10);
        let best = null;
        for (const p of prims) {
          const h = hit(p, o, forward);
          if (h && (!best || h.t < best.t)) best = { ...h, color: p.color };
        }
        if (best) {
          const light = Math.max(0, dot(best.normal, sun));
          const rim = Math.max(0, 1 - Math.abs(dot(best.normal, toEye))) ** 3 * 0.25;
          c = best.color.map((b, i) => b * (0.42 + 0.8 * light * sunColor[i]) + rim * skyHorizon[i]);
        }
        for (let i = 0; i < 3; ++i) sum[i] += c[i];
      }
      for (let i = 0; i < 3; ++i) {
        // The assets' colours are the screen's, as the game shows them.
        rgb[(y * size + x) * 3 + i] = Math.round(255 * Math.max(0, Math.min(1, sum[i] / (ss * ss))));
      }
    }
  }
  return encodePng(rgb, size);
}
