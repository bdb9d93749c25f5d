"""Compact, deterministic PNG files from cairo surfaces.

Cairo keeps premultiplied BGRA; PNG wants straight RGBA. Each picture is written in the smallest
lossless form that holds it (grey, RGB or RGBA, with the best of the five row filters chosen per
row and zlib at level 9), or, where the caller allows it, as a palette picture of at most 256
colours chosen by median cut, which suits the many near-identical frames of a film strip.
"""

import struct
import zlib

import cairo
import numpy as np


def surface_to_rgba(surface):
    """Straight-alpha RGBA uint8 array (height, width, 4) of an ARGB32 or RGB24 surface."""
    surface.flush()
    w, h = surface.get_width(), surface.get_height()
    stride = surface.get_stride()
    buf = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride)[:, : w * 4]
    bgra = buf.reshape(h, w, 4).astype(np.float64)
    if surface.get_format() == cairo.FORMAT_RGB24:
        bgra[..., 3] = 255
    a = bgra[..., 3:4]
    with np.errstate(divide="ignore", invalid="ignore"):
        rgb = np.where(a > 0, bgra[..., :3] * 255.0 / a, 0)
    out = np.empty((h, w, 4), dtype=np.uint8)
    out[..., 0] = np.clip(np.rint(rgb[..., 2]), 0, 255)
    out[..., 1] = np.clip(np.rint(rgb[..., 1]), 0, 255)
    out[..., 2] = np.clip(np.rint(rgb[..., 0]), 0, 255)
    out[..., 3] = bgra[..., 3].astype(np.uint8)
    return out


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _filter_rows(pixels, bpp):
    """Rows with a filter byte each; per row the filter with the smallest sum of |residual|."""
    h = pixels.shape[0]
    rows = pixels.reshape(h, -1).astype(np.int16)
    prev = np.vstack([np.zeros((1, rows.shape[1]), np.int16), rows[:-1]])
    left = np.hstack([np.zeros((h, bpp), np.int16), rows[:, :-bpp]])
    upleft = np.hstack([np.zeros((h, bpp), np.int16), prev[:, :-bpp]])
    p = left + prev - upleft
    pa, pb, pc = np.abs(p - left), np.abs(p - prev), np.abs(p - upleft)
    paeth = np.where((pa <= pb) & (pa <= pc), left, np.where(pb <= pc, prev, upleft))
    # Average needs the already-reconstructed left byte; rows here are the raw values, so
    # computing it over raw bytes is exact (filters are applied to raw data).
    avg = (left + prev) // 2
    candidates = [rows, rows - left, rows - prev, rows - avg, rows - paeth]
    residuals = [(c & 0xFF).astype(np.uint8) for c in candidates]
    cost = np.stack([np.abs(r.astype(np.int8).astype(np.int16)).sum(axis=1) for r in residuals])
    best = cost.argmin(axis=0)
    out = bytearray()
    for y in range(h):
        out.append(int(best[y]))
        out += residuals[best[y]][y].tobytes()
    return bytes(out)


def _encode(width, height, colour_type, bit_depth, raw_pixels, bpp, extra_chunks=()):
    data = _filter_rows(raw_pixels, bpp)
    # Also try one filter for all rows: on smooth art a uniform filter often packs better.
    best = zlib.compress(data, 9)
    for f in (0, 1, 2, 4):
        trial = _uniform(raw_pixels, bpp, f)
        c = zlib.compress(trial, 9)
        if len(c) < len(best):
            best = c
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    parts = [b"\x89PNG\r\n\x1a\n", _chunk(b"IHDR", header)]
    parts += [_chunk(k, d) for k, d in extra_chunks]
    parts += [_chunk(b"IDAT", best), _chunk(b"IEND", b"")]
    return b"".join(parts)


def _uniform(pixels, bpp, f):
    h = pixels.shape[0]
    rows = pixels.reshape(h, -1).astype(np.int16)
    if f == 0:
        res = rows
    elif f == 1:
        res = rows - np.hstack([np.zeros((h, bpp), np.int16), rows[:, :-bpp]])
    elif f == 2:
        res = rows - np.vstack([np.zeros((1, rows.shape[1]), np.int16), rows[:-1]])
    else:
        prev = np.vstack([np.zeros((1, rows.shape[1]), np.int16), rows[:-1]])
        left = np.hstack([np.zeros((h, bpp), np.int16), rows[:, :-bpp]])
        upleft = np.hstack([np.zeros((h, bpp), np.int16), prev[:, :-bpp]])
        p = left + prev - upleft
        pa, pb, pc = np.abs(p - left), np.abs(p - prev), np.abs(p - upleft)
        res = rows - np.where((pa <= pb) & (pa <= pc), left, np.where(pb <= pc, prev, upleft))
    res = (res & 0xFF).astype(np.uint8)
    out = np.hstack([np.full((h, 1), f, np.uint8), res])
    return out.tobytes()


def encode_rgba(rgba, force_alpha=False):
    """Lossless PNG bytes of an RGBA array, in the smallest colour type that holds it."""
    h, w, _ = rgba.shape
    opaque = bool((rgba[..., 3] == 255).all()) and not force_alpha
    grey = bool((rgba[..., 0] == rgba[..., 1]).all() and (rgba[..., 1] == rgba[..., 2]).all())
    if opaque and grey:
        return _encode(w, h, 0, 8, rgba[..., :1], 1)
    if opaque:
        return _encode(w, h, 2, 8, rgba[..., :3], 3)
    return _encode(w, h, 6, 8, rgba, 4)


def _median_cut(colours, weights, count):
    """Up to `count` representative colours of weighted RGBA samples (float arrays)."""
    boxes = [np.arange(len(colours))]
    while len(boxes) < count:
        # Split the box with the largest weighted spread along its widest channel.
        scores = []
        for idx in boxes:
            if len(idx) < 2:
                scores.append(-1)
                continue
            c = colours[idx]
            spread = (c.max(axis=0) - c.min(axis=0)).max()
            scores.append(spread * np.sqrt(weights[idx].sum()))
        i = int(np.argmax(scores))
        if scores[i] <= 0:
            break
        idx = boxes.pop(i)
        c = colours[idx]
        axis = int(np.argmax(c.max(axis=0) - c.min(axis=0)))
        order = idx[np.argsort(c[:, axis], kind="stable")]
        cum = np.cumsum(weights[order])
        cut = int(np.searchsorted(cum, cum[-1] / 2))
        cut = min(max(cut, 1), len(order) - 1)
        boxes += [order[:cut], order[cut:]]
    return np.array([np.average(colours[b], axis=0, weights=weights[b]) for b in boxes])


def encode_palette(rgba, max_error=6.0):
    """PNG bytes as a palette picture (colour type 3 with transparency), or the lossless form
    when 256 colours cannot hold the picture within `max_error` (mean error per channel, in
    premultiplied 0..255 units, over the visible pixels)."""
    h, w, _ = rgba.shape
    flat = rgba.reshape(-1, 4)
    visible = flat[:, 3] > 0
    uniq, inverse, counts = np.unique(flat[visible], axis=0, return_inverse=True, return_counts=True)
    inverse = inverse.reshape(-1)
    # Work in premultiplied space so that faint edge pixels do not claim palette entries.
    def premul(c):
        c = c.astype(np.float64)
        return np.concatenate([c[:, :3] * c[:, 3:4] / 255.0, c[:, 3:4]], axis=1)
    pm = premul(uniq)
    if len(uniq) <= 255:
        palette = uniq.astype(np.float64)
        assign = np.arange(len(uniq))
    else:
        centres = _median_cut(pm, counts.astype(np.float64), 255)
        for _ in range(6):  # a few weighted k-means passes refine the cut
            assign = _nearest(pm, centres)
            for k in range(len(centres)):
                m = assign == k
                if m.any():
                    centres[k] = np.average(pm[m], axis=0, weights=counts[m])
        assign = _nearest(pm, centres)
        err = np.abs(pm - centres[assign]).mean(axis=1)
        if np.average(err, weights=counts) > max_error:
            return encode_rgba(rgba)
        a = np.clip(centres[:, 3], 1, 255)
        palette = np.concatenate([centres[:, :3] * 255.0 / a[:, None], centres[:, 3:4]], axis=1)
    palette = np.clip(np.rint(palette), 0, 255).astype(np.uint8)
    # Index 0 is full transparency; visible pixels use 1..n. Entries sorted by alpha so that the
    # transparency chunk can stop at the last translucent entry.
    order = np.argsort(palette[:, 3].astype(np.int32), kind="stable")
    rank = np.empty_like(order)
    rank[order] = np.arange(len(order))
    palette = palette[order]
    indices = np.zeros(h * w, np.uint8)
    indices[visible] = (rank[assign][inverse] + 1).astype(np.uint8)
    entries = np.vstack([np.zeros((1, 4), np.uint8), palette])
    plte = entries[:, :3].tobytes()
    alphas = entries[:, 3]
    last = int(np.nonzero(alphas < 255)[0].max()) + 1 if (alphas < 255).any() else 0
    extra = [(b"PLTE", plte)]
    if last:
        extra.append((b"tRNS", alphas[:last].tobytes()))
    return _encode(w, h, 3, 8, indices.reshape(h, w, 1), 1, extra)


def _nearest(points, centres):
    out = np.empty(len(points), np.int64)
    step = 20000
    for s in range(0, len(points), step):
        p = points[s : s + step]
        d = ((p[:, None, :] - centres[None, :, :]) ** 2).sum(axis=2)
        out[s : s + step] = d.argmin(axis=1)
    return out


def write(path, surface, palette=False, force_alpha=False):
    """Writes the surface as a compact PNG; returns the number of bytes written."""
    rgba = surface_to_rgba(surface)
    data = encode_palette(rgba) if palette else encode_rgba(rgba, force_alpha)
    with open(path, "wb") as f:
        f.write(data)
    return len(data)
