#!/usr/bin/python3
"""Writes an independent reading of DXF drawings for the import tests: the
flattening (0.0005) of every LINE, XLINE, LWPOLYLINE, POLYLINE, ARC, CIRCLE, ELLIPSE and SPLINE (those
with control points)
of the model space and the active paper space, with the colour number each
resolves to, INSERTs exploded by ezdxf down to their nested inserts (entities
on layer "0" take the insert's layer, BYBLOCK its colour). Extrusions other
than +z and -z are not applied.

    dxf_oracle.py samples SAMPLE_DIR OUT_DIR   one NAME.txt per text DXF file ezdxf reads
    dxf_oracle.py edges OUT_DIR                edge drawings NAME.dxf, and NAME.txt

Each line of a .txt file is one piece: "colour radius x y x y ...", the
radius 0 for straight pieces, coordinates in drawing units (y up).
"""
import math
import os
import sys

import ezdxf
from ezdxf import recover
from ezdxf.math import Vec3, bulge_to_arc

FLATTENING = 0.0005
READ = {"LINE", "XLINE", "LWPOLYLINE", "POLYLINE", "ARC", "CIRCLE", "ELLIPSE", "SPLINE"}


def clamp(colour):
    return colour if 1 <= colour <= 255 else 7


def layer_colours(doc):
    colours = {}
    for layer in doc.layers:
        colours[layer.dxf.name] = layer.dxf.color
    return colours


def resolve(entity, layers, layer=None, block_colour=7):
    colour = entity.dxf.get("color", 256)
    if colour == 256:
        return clamp(abs(layers.get(layer or entity.dxf.layer, 7)))
    return clamp(block_colour if colour == 0 else colour)


MAX_DEPTH = 32


def mline_elements(mline):
    """LINE pieces along the element offsets of each vertex (a missing offset 0)."""
    vertices = list(mline.vertices)
    if len(vertices) < 2:
        return []
    closed = bool(mline.dxf.flags & 2)
    count = max(len(v.line_params) for v in vertices)
    lines = []
    pairs = list(zip(vertices, vertices[1:])) + ([(vertices[-1], vertices[0])] if closed else [])
    for k in range(count):
        def point(v):
            params = v.line_params[k] if k < len(v.line_params) else []
            along = params[1] if len(params) > 1 else 0.0
            across = params[0] if params else 0.0
            return v.location + v.line_direction.normalize() * along + v.miter_direction.normalize() * across
        for a, b in pairs:
            line = ezdxf.entities.Line.new(dxfattribs={"start": point(a), "end": point(b)})
            lines.append(line)
    return lines


def exploded(insert, layers, layer, colour, depth=1, path=()):
    """(entity, layer, colour) of an insert's block copy, nested inserts expanded."""
    name = insert.dxf.name.upper()
    if depth > MAX_DEPTH or name in path:
        return
    try:
        parts = list(insert.virtual_entities())
    except Exception:  # a block ezdxf cannot place
        return
    for entity in parts:
        own = entity.dxf.get("layer", "0")
        part_layer = layer if own == "0" else own
        if layers.get(part_layer, 7) < 0:
            continue
        part_colour = resolve(entity, layers, part_layer, colour)
        if entity.dxftype() == "INSERT":
            yield from exploded(entity, layers, part_layer, part_colour, depth + 1, path + (name,))
        else:
            yield entity, part_colour


def arc_points(centre, radius, start, end):
    """Counter-clockwise from start to end (degrees), chords within FLATTENING."""
    sweep = (end - start) % 360.0
    if sweep == 0.0:
        sweep = 360.0
    step = 2.0 * math.degrees(math.acos(max(-1.0, 1.0 - FLATTENING / radius))) if radius > FLATTENING else 90.0
    count = max(1, int(math.ceil(sweep / max(step, 1e-6))))
    return [centre + Vec3.from_deg_angle(start + sweep * i / count, radius) for i in range(count + 1)]


def plane_of(entity):
    """OCS to WCS for entities in the xy plane (extrusion +z or -z). Tilted
    planes are taken in their own coordinates, as the import takes them."""
    ocs = entity.ocs()
    normal = ocs.uz
    if abs(normal.x) < 1e-9 and abs(normal.y) < 1e-9:
        return ocs.to_wcs
    return lambda point: point


def vertex_pieces(points, closed, to_wcs):
    """(x, y, bulge) vertices: straight runs and one arc per bulged side."""
    if closed and points:
        points = points + [(points[0][0], points[0][1], 0.0)]
    for (x0, y0, bulge), (x1, y1, _) in zip(points, points[1:]):
        start, end = Vec3(x0, y0), Vec3(x1, y1)
        if start.isclose(end):
            continue
        if bulge == 0.0:
            yield 0.0, [to_wcs(start), to_wcs(end)]
            continue
        centre, start_angle, end_angle, radius = bulge_to_arc(start, end, bulge)
        points_on = arc_points(Vec3(centre), radius, math.degrees(start_angle), math.degrees(end_angle))
        yield radius, [to_wcs(p) for p in points_on]


def pieces_of(entity, scale):
    kind = entity.dxftype()
    if kind == "LINE":
        start, end = entity.dxf.start, entity.dxf.end
        if (start.x, start.y) != (end.x, end.y):
            yield 0.0, [start, end]
    elif kind == "XLINE":
        base, direction = entity.dxf.start, entity.dxf.unit_vector
        yield 0.0, [base, base + direction * (10.0 / scale)]
    elif kind in ("CIRCLE", "ARC"):
        to_wcs = plane_of(entity)
        start, end = (0, 360) if kind == "CIRCLE" else (entity.dxf.start_angle, entity.dxf.end_angle)
        yield entity.dxf.radius, [to_wcs(p) for p in arc_points(entity.dxf.center, entity.dxf.radius, start, end)]
    elif kind == "SPLINE" and entity.control_point_count() < 2 and not (
            entity.fit_point_count() >= 2 and entity.dxf.hasattr("start_tangent") and entity.dxf.hasattr("end_tangent")):
        return  # fit points without tangents
    elif kind in ("ELLIPSE", "SPLINE"):
        yield 0.0, list(entity.flattening(FLATTENING))
    elif kind == "LWPOLYLINE":
        yield from vertex_pieces(list(entity.get_points("xyb")), entity.closed, plane_of(entity))
    elif kind == "POLYLINE":
        if entity.is_polygon_mesh or entity.is_poly_face_mesh:
            return
        to_wcs = plane_of(entity) if entity.is_2d_polyline else (lambda point: point)
        points = [(v.dxf.location.x, v.dxf.location.y, v.dxf.get("bulge", 0.0))
                  for v in entity.vertices if not v.dxf.get("flags", 0) & 16]  # spline frame points
        yield from vertex_pieces(points, entity.is_closed, to_wcs)


def write_pieces(doc, out_path):
    scale = 10.0 if doc.header.get("$INSUNITS", 0) == 5 else 1.0
    layers = layer_colours(doc)
    with open(out_path, "w") as out:
        # Model space and the paper space of the ENTITIES section.
        for entity in list(doc.modelspace()) + list(doc.layouts.active_layout()):
            kind = entity.dxftype()
            if kind not in ("INSERT", "MLINE") and kind not in READ:
                continue
            if layers.get(entity.dxf.layer, 7) < 0:
                continue  # an off layer
            if kind == "INSERT":
                parts = list(exploded(entity, layers, entity.dxf.layer, resolve(entity, layers)))
            elif kind == "MLINE":  # its element lines, without caps and fill
                colour = resolve(entity, layers)
                parts = [(line, colour) for line in mline_elements(entity)]
            else:
                parts = [(entity, resolve(entity, layers))]
            for part, colour in parts:
                write_entity(out, part, colour, scale)


def write_entity(out, entity, colour, scale):
    for radius, points in pieces_of(entity, scale):
        coords = " ".join("%.9g %.9g" % (p.x * scale, p.y * scale) for p in points)
        out.write("%d %.9g %s\n" % (colour, radius * scale, coords))


def is_text_dxf(path):
    with open(path, "rb") as f:
        return not f.read(22).startswith(b"AutoCAD Binary DXF")


def samples(sample_dir, out_dir):
    for name in sorted(os.listdir(sample_dir)):
        path = os.path.join(sample_dir, name)
        if not name.lower().endswith(".dxf") or not is_text_dxf(path):
            continue
        try:
            doc = ezdxf.readfile(path)
        except Exception:  # broken files: ezdxf's own recovery reads them
            try:
                doc, _ = recover.readfile(path)
            except Exception as error:
                print("ezdxf cannot read %s: %s" % (name, error), file=sys.stderr)
                continue
        write_pieces(doc, os.path.join(out_dir, name + ".txt"))


def edge_drawings():
    """(name, document) pairs of the edge cases."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    # Closed polylines with bulges of both signs, drawn both ways round.
    msp.add_lwpolyline([(0, 0, 0, 0, 1), (10, 0, 0, 0, 0), (10, 5, 0, 0, -1), (0, 5, 0, 0, 0.5)],
                       format="xyseb", close=True)
    msp.add_lwpolyline([(20, 0, 0, 0, -0.5), (20, 8, 0, 0, 0), (30, 8, 0, 0, 1), (30, 0, 0, 0, -1)],
                       format="xyseb", close=True)
    msp.add_polyline2d([(40, 0, 0, 0, 1), (44, 0, 0, 0, 0.5), (44, 4, 0, 0, -1)], format="xyseb", close=True)
    yield "bulges", doc

    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    for i, (start, end) in enumerate([(350, 10), (300, 60), (90, 0), (0, 360), (181, 179)]):
        msp.add_arc((i * 5, 0), 2, start, end)
    yield "arcs", doc

    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    down = {"extrusion": (0, 0, -1)}
    msp.add_arc((3, 4), 2, 10, 100, dxfattribs=down)
    msp.add_circle((8, 1), 1.5, dxfattribs=down)
    msp.add_lwpolyline([(0, 0, 0, 0, 1), (4, 0, 0, 0, -0.5), (4, 3, 0, 0, 0)], format="xyseb",
                       dxfattribs=down)
    msp.add_polyline2d([(10, 0, 0, 0, 0.5), (14, 0, 0, 0, 0)], format="xyseb", dxfattribs=down)
    yield "extrusion", doc

    doc = ezdxf.new("R2000")
    doc.layers.add("GREEN", color=3)
    doc.layers.add("OFF", color=2).off()
    doc.layers.add("NOCOLOUR").dxf.color = 0
    msp = doc.modelspace()
    msp.add_line((0, 0), (5, 0), dxfattribs={"layer": "GREEN", "color": 0})
    msp.add_line((0, 1), (5, 1), dxfattribs={"layer": "GREEN", "color": 256})
    msp.add_line((0, 2), (5, 2), dxfattribs={"layer": "GREEN"})
    msp.add_line((0, 3), (5, 3), dxfattribs={"layer": "GREEN", "color": 5})
    msp.add_circle((2, 6), 1, dxfattribs={"layer": "OFF"})
    msp.add_circle((6, 6), 1, dxfattribs={"layer": "NOCOLOUR"})
    msp.add_arc((9, 6), 1, 0, 270, dxfattribs={"layer": "UNLISTED"})
    yield "colours", doc

    doc = ezdxf.new("R12")
    doc.header["$INSUNITS"] = 5
    msp = doc.modelspace()
    msp.add_line((0, 0), (3, 4))
    msp.add_circle((1, 1), 0.5)
    msp.add_polyline2d([(0, 0, 0, 0, 1), (2, 0, 0, 0, 0), (2, 2, 0, 0, 0)], format="xyseb", close=True)
    yield "centimetres", doc

    doc = ezdxf.new("R2000")
    doc.layers.add("RED", color=1)
    doc.layers.add("BLUE", color=5)
    part = doc.blocks.new("PART", base_point=(1, 0))
    part.add_line((0, 0), (10, 0))
    part.add_arc((0, 0), 2, 0, 90)
    part.add_circle((5, 5), 1.5)
    part.add_lwpolyline([(0, 0, 0, 0, 0.5), (4, 0, 0, 0, -1), (4, 3, 0, 0, 0)], format="xyseb", close=True)
    part.add_line((0, 1), (3, 1), dxfattribs={"color": 0})
    part.add_line((0, 2), (3, 2), dxfattribs={"layer": "BLUE"})
    middle = doc.blocks.new("MIDDLE")
    middle.add_blockref("PART", (20, 0), dxfattribs={"rotation": 30, "color": 0})
    middle.add_line((0, 0), (0, 5))
    top = doc.blocks.new("TOP")
    top.add_blockref("MIDDLE", (0, 40), dxfattribs={"xscale": 2, "yscale": 2})
    msp = doc.modelspace()
    placements = [((0, 0), 0, 1, 1), ((50, 0), 90, 1, 1), ((100, 0), 37, 1, 1), ((0, 50), 0, 2, 2),
                  ((50, 50), 0, 1, -1), ((100, 50), 0, -1, 1), ((150, 50), 20, 3, 1)]
    for i, (at, rotation, sx, sy) in enumerate(placements):
        msp.add_blockref("PART", at, dxfattribs={"rotation": rotation, "xscale": sx, "yscale": sy,
                                                 "layer": "RED" if i % 2 else "0", "color": 2 + i % 3})
    msp.add_blockref("TOP", (200, 0), dxfattribs={"layer": "BLUE", "rotation": 15})
    msp.add_blockref("PART", (250, 0), dxfattribs={"extrusion": (0, 0, -1)})
    yield "inserts", doc

    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    axes = [(4, 1), (-3, 2), (-2, -3), (1, -4), (5, 0), (0, 3)]
    for i, axis in enumerate(axes):
        for j, (start, end) in enumerate([(0, 2 * math.pi), (0.3, 2.0), (5.0, 1.0)]):
            for k, extrusion in enumerate([(0, 0, 1), (0, 0, -1)]):
                msp.add_ellipse((i * 12, j * 12 + k * 40), axis, 0.5, start, end, dxfattribs={"extrusion": extrusion})
    part = doc.blocks.new("E")
    part.add_ellipse((1, 2), (3, 1), 0.4, 0.5, 4.0)
    msp.add_blockref("E", (100, 0), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2})
    msp.add_blockref("E", (120, 0), dxfattribs={"xscale": -1})
    msp.add_blockref("E", (140, 0), dxfattribs={"xscale": 3})
    yield "ellipses", doc

    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    wave = [(0, 0), (3, 5), (6, -2), (9, 4), (12, 0), (15, 6), (18, 1)]
    for row, degree in enumerate([1, 2, 3, 5]):
        moved = [(x, y + row * 12) for x, y in wave]
        msp.add_open_spline(moved, degree=degree)
        msp.add_spline(dxfattribs={"degree": degree}).set_uniform(
            [(x + 25, y, 0) for x, y in moved], degree)
        msp.add_spline(dxfattribs={"degree": degree}).set_closed([(x + 50, y, 0) for x, y in moved], degree)
    # A rational quadratic circle of radius 5 about (80, 0).
    w = math.sqrt(0.5)
    circle = [(85, 0), (85, 5), (80, 5), (75, 5), (75, 0), (75, -5), (80, -5), (85, -5), (85, 0)]
    msp.add_rational_spline(circle, [1, w, 1, w, 1, w, 1, w, 1], degree=2,
                            knots=[0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4])
    # Fit points with end tangents.
    fitted = msp.add_spline([(x + 100, y + 30, 0) for x, y in wave])
    fitted.dxf.start_tangent = (1, 1, 0)
    fitted.dxf.end_tangent = (1, -2, 0)
    part = doc.blocks.new("S")
    part.add_open_spline(wave, degree=3)
    msp.add_blockref("S", (100, 0), dxfattribs={"rotation": 25, "xscale": 2, "yscale": -2})
    yield "splines", doc


def edges(out_dir):
    for name, doc in edge_drawings():
        doc.saveas(os.path.join(out_dir, name + ".dxf"))
        write_pieces(ezdxf.readfile(os.path.join(out_dir, name + ".dxf")), os.path.join(out_dir, name + ".txt"))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "samples":
        samples(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "edges":
        edges(sys.argv[2])
    else:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
