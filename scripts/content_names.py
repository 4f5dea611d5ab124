#!/usr/bin/env python3
"""Rewrites content files from numbers to the names the loader reads: object layers by the names
the physics settings give them ("layer": "Enemy") and enum fields by their registered names
("alignment": "MiddleCenter", "_type": "Shoot"). Numbers without a name are left as they are.

A file keeps its layout: what was on one line stays on one line (a line that a name makes longer
than 100 columns is broken up), everything else is written back unchanged. A file that a JSON
dumper wrote with every value on its own line is laid out the repository's way instead: short
arrays and small objects on one line.

    scripts/content_names.py                       # every file under content/
    scripts/content_names.py --exclude 'levels/*'  # all but the levels
    scripts/content_names.py content/levels        # files or folders
    scripts/content_names.py --dry-run             # only say what would change

The tables below mirror the names that the modules register (RegisterEnumNames); the game's
`--check-content` tells when a rewritten file names something the loader does not know.
"""

import argparse
import bisect
import fnmatch
import json
import pathlib
import re
import sys

WIDTH = 100
CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content"
# The file that declares the project's layers (PhysicsSettings::kProjectFile).
LAYERS_FILE = "prefabs/physics_settings.json"
BUILT_IN_LAYERS = {0: "Default", 1: "TransparentFX", 2: "Ignore Raycast", 4: "Water", 5: "UI"}
# Folders whose files are object trees (scene and template files).
TREE_FOLDERS = {"prefabs", "levels", "scenes"}

# Enum names by value.
TEXT_ANCHOR = ["UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
               "LowerLeft", "LowerCenter", "LowerRight"]
FONT_STYLE = ["Normal", "Bold", "Italic", "BoldAndItalic"]
CANVAS_RENDER_MODE = ["ScreenOverlay", "ScreenCamera", "WorldSpace"]
CANVAS_SCALE_MODE = ["ConstantPixelSize", "ScaleWithScreenSize", "ScaleWithShortSide"]
IMAGE_TYPE = ["Simple", "Sliced", "Filled"]
FILL_METHOD = ["Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"]
CAMERA_CLEAR = ["SolidColor", "DepthOnly", "Nothing"]
UPDATE_MODE = ["GameTime", "RealTime"]
WRAP_MODE = ["Default", "Once", "Loop", "PingPong", "ClampForever"]
SIMULATION_SPACE = ["Local", "World"]
SCALING_MODE = ["Hierarchy", "Local", "Shape"]
STOP_ACTION = ["None", "Disable", "Destroy"]
SHAPE_TYPE = ["Sphere", "Hemisphere", "Cone", "Box", "Circle", "Point"]
PARTICLE_RENDER_MODE = ["Billboard", "StretchedBillboard", "HorizontalBillboard", "VerticalBillboard"]
SORT_MODE = ["None", "Distance", "OldestInFront", "YoungestInFront"]
WAY_POINT_ACTION = ["Look", "Aim", "Shoot"]
AXES = ["None", "X", "Y", "Z", "XY", "XZ", "YZ", "XYZ"]
CALCULATION_MODE = ["RigidMount", "Lerp", "MoveTowards", "Slerp"]
FOLLOW_MODE = ["Default", "LookAt", "RotateAround", "Free"]
FOLLOWER_UPDATE = ["EveryFrame", "AfterFrame", "PhysicsStep"]
MATERIAL_BLEND = ["default", "opaque", "alpha", "additive"]
# A layer written as text (physics settings' ignored pairs take a name or a number as text).
LAYER_TEXT = "layer text"

IMAGE = {"imageType": IMAGE_TYPE, "fillMethod": FILL_METHOD}
FOLLOWER = {
    "followAxesPosition": AXES,
    "followAxesRotation": AXES,
    "calculationModePosition": CALCULATION_MODE,
    "calculationModeRotation": CALCULATION_MODE,
    "followMode": FOLLOW_MODE,
    "updateType": FOLLOWER_UPDATE,
}
# Component type -> field path ("*" for any list index) -> names. Derived classes are listed
# under their own names, since files name the class they create.
COMPONENT_FIELDS = {
    "Text": {"fontStyle": FONT_STYLE, "alignment": TEXT_ANCHOR},
    "Canvas": {"renderMode": CANVAS_RENDER_MODE, "scaleMode": CANVAS_SCALE_MODE},
    "Image": IMAGE,
    "CutoutMaskUI": IMAGE,
    "Camera": {"clearFlags": CAMERA_CLEAR},
    "Animator": {"updateMode": UPDATE_MODE},
    "ClipPlayer": {"wrapMode": WRAP_MODE, "updateMode": UPDATE_MODE},
    "ParticleSystem": {
        "main.simulationSpace": SIMULATION_SPACE,
        "main.scalingMode": SCALING_MODE,
        "main.stopAction": STOP_ACTION,
        "shape.shapeType": SHAPE_TYPE,
        "velocityOverLifetime.space": SIMULATION_SPACE,
    },
    "ParticleSystemRenderer": {"renderMode": PARTICLE_RENDER_MODE, "sortMode": SORT_MODE},
    "Actor.WayPoint": {"_actions.*._type": WAY_POINT_ACTION},
    "BaseFollower": FOLLOWER,
    "BaseCamera": FOLLOWER,
    "PhysicsSettings": {"ignoredPairs.*.a": LAYER_TEXT, "ignoredPairs.*.b": LAYER_TEXT},
}
# Top-level keys of asset files, by folder.
ASSET_FIELDS = {"materials": {"blend": MATERIAL_BLEND}}


# ---- JSON that remembers its text ------------------------------------------------------------------

class Node:
    """A JSON value with where it stands in the file: an object or array keeps its items as
    (key source text or None, Node) and whether it sat on one line; a renamed scalar keeps its new
    text."""

    __slots__ = ("kind", "items", "start", "end", "inline", "text", "new_text")

    def __init__(self, kind, start, end, items=None, inline=False, text=None):
        self.kind = kind  # "object", "array" or "scalar"
        self.start, self.end = start, end
        self.items = items
        self.inline = inline
        self.text = text
        self.new_text = None

    def get(self, key):
        for k, v in self.items or []:
            if k is not None and unquote(k) == key:
                return v
        return None

    def value(self):
        """A scalar's value: str, int, float, bool or None."""
        if self.text.startswith('"'):
            return unquote(self.text)
        if self.text in ("true", "false"):
            return self.text == "true"
        if self.text == "null":
            return None
        number = float(self.text)
        return int(number) if number.is_integer() and abs(number) < 2**53 else number

    def rename(self, name):
        self.new_text = quote(name)

    def changed(self):
        if self.kind == "scalar":
            return self.new_text is not None
        return any(value.changed() for _, value in self.items)


class JsonError(Exception):
    pass


_SPACE = re.compile(r"[ \t\r\n]*")
_STRING = re.compile(r'"(?:[^"\\\x00-\x1f]|\\(?:["\\/bfnrt]|u[0-9a-fA-F]{4}))*"')
_SCALAR = re.compile(r"-?(?:0|[1-9][0-9]*)(?:\.[0-9]+)?(?:[eE][+-]?[0-9]+)?|true|false|null")


def quote(text):
    return json.dumps(text)


def unquote(text):
    return json.loads(text)


def parse(text):
    pos = 0

    def fail(what):
        line = text.count("\n", 0, pos) + 1
        raise JsonError(f"line {line}: expected {what}")

    def skip():
        nonlocal pos
        pos = _SPACE.match(text, pos).end()

    def value(depth):
        nonlocal pos
        skip()
        if depth > 256:
            fail("less nesting")
        if pos < len(text) and text[pos] in "{[":
            start, opener = pos, text[pos]
            closer = "}" if opener == "{" else "]"
            pos += 1
            items = []
            skip()
            if pos < len(text) and text[pos] == closer:
                pos += 1
            else:
                while True:
                    key = None
                    if opener == "{":
                        skip()
                        match = _STRING.match(text, pos)
                        if not match:
                            fail("a key")
                        key, pos = match.group(), match.end()
                        skip()
                        if not text.startswith(":", pos):
                            fail('":"')
                        pos += 1
                    items.append((key, value(depth + 1)))
                    skip()
                    if text.startswith(",", pos):
                        pos += 1
                        continue
                    if not text.startswith(closer, pos):
                        fail(f'"," or "{closer}"')
                    pos += 1
                    break
            kind = "object" if opener == "{" else "array"
            return Node(kind, start, pos, items, "\n" not in text[start:pos])
        match = _STRING.match(text, pos) or _SCALAR.match(text, pos)
        if not match:
            fail("a value")
        pos = match.end()
        return Node("scalar", match.start(), pos, text=match.group())

    root = value(0)
    skip()
    if pos != len(text):
        fail("the end of the file")
    return root


def as_written(node, source):
    """The node's own text with the renamed values in it; everything else as the file has it."""
    if not node.changed():
        return source[node.start:node.end]
    if node.kind == "scalar":
        return node.new_text
    parts, at = [], node.start
    for _, value in node.items:
        parts += [source[at:value.start], as_written(value, source)]
        at = value.end
    return "".join(parts) + source[at:node.end]


def one_line(node, source):
    if node.kind == "scalar" or not node.items:
        return as_written(node, source)
    opener, closer = ("{", "}") if node.kind == "object" else ("[", "]")
    parts = ((key + ": " if key else "") + one_line(value, source) for key, value in node.items)
    return opener + ", ".join(parts) + closer


def broken_up(node, source, indent):
    """The container one item a line below `indent`, items too long for a line broken up too."""
    opener, closer = ("{", "}") if node.kind == "object" else ("[", "]")
    pad = " " * (indent + 2)
    lines = []
    for i, (key, value) in enumerate(node.items):
        head = pad + (key + ": " if key else "")
        comma = "," if i + 1 < len(node.items) else ""
        text = as_written(value, source)
        if value.kind != "scalar" and value.items and value.changed() and len(head + text + comma) > WIDTH:
            text = broken_up(value, source, indent + 2)
        lines.append(head + text + comma)
    return opener + "\n" + "\n".join(lines) + "\n" + " " * indent + closer


def keep_layout(root, source):
    """The file with the renamed values in place. A one-line container whose line the names push
    past WIDTH is broken up; lines that were longer already are left long."""
    line_starts = [0] + [m.end() for m in re.finditer("\n", source)]

    def line_of(offset):
        return bisect.bisect_right(line_starts, offset) - 1

    def line_text(line):
        end = line_starts[line + 1] - 1 if line + 1 < len(line_starts) else len(source)
        return source[line_starts[line]:end]

    # How much longer each line gets.
    growth = {}

    def measure(node):
        if node.kind == "scalar":
            if node.new_text is not None:
                line = line_of(node.start)
                growth[line] = growth.get(line, 0) + len(node.new_text) - len(node.text)
            return
        for _, value in node.items:
            measure(value)

    measure(root)
    replaced = {}

    def place(node):
        if node.kind == "scalar" or not node.changed():
            return
        if node.inline and node.items:
            line = line_of(node.start)
            original = len(line_text(line))
            if original <= WIDTH < original + growth.get(line, 0):
                indent = len(line_text(line)) - len(line_text(line).lstrip(" "))
                replaced[id(node)] = broken_up(node, source, indent)
            return
        for _, value in node.items:
            place(value)

    place(root)

    def write(node):
        if id(node) in replaced:
            return replaced[id(node)]
        if node.kind == "scalar" or not node.changed():
            return as_written(node, source)
        parts, at = [], node.start
        for _, value in node.items:
            parts += [source[at:value.start], write(value)]
            at = value.end
        return "".join(parts) + source[at:node.end]

    return source[:root.start] + write(root) + source[root.end:]


def relaid(node, source, indent, column, tail):
    """The repository's layout: a container on one line when it fits in WIDTH, else one item a
    line."""
    text = one_line(node, source)
    if node.kind == "scalar" or not node.items or column + len(text) + tail <= WIDTH:
        return text
    opener, closer = ("{", "}") if node.kind == "object" else ("[", "]")
    pad = " " * (indent + 2)
    lines = []
    for i, (key, value) in enumerate(node.items):
        head = pad + (key + ": " if key else "")
        comma = "," if i + 1 < len(node.items) else ""
        lines.append(head + relaid(value, source, indent + 2, len(head), len(comma)) + comma)
    return opener + "\n" + "\n".join(lines) + "\n" + " " * indent + closer


def dumped_by_a_tool(node):
    """True when no non-empty container sits on one line."""
    if node.kind == "scalar":
        return True
    if node.inline and node.items:
        return False
    return all(dumped_by_a_tool(value) for _, value in node.items)


# ---- the rewrite -------------------------------------------------------------------------------------

class Rewriter:
    def __init__(self, layers):
        self.layers = layers  # number -> name
        self.layer_numbers = {name: number for number, name in layers.items()}
        self.count = 0
        self.left = []  # numbers that have no name, for the report

    def name(self, node, names, where):
        if node.kind != "scalar":
            return
        value = node.value()
        if names is LAYER_TEXT:
            if isinstance(value, str) and value.isdigit() and int(value) in self.layers:
                node.rename(self.layers[int(value)])
                self.count += 1
            return
        if isinstance(value, bool) or not isinstance(value, int):
            return
        table = self.layers if names is None else dict(enumerate(names))
        if value in table:
            node.rename(table[value])
            self.count += 1
        else:
            self.left.append(f"{where} {node.text}")

    def fields(self, fields, path, node, owner):
        """Names the enum values at or below `path` of a component or asset."""
        for pattern, names in fields.items():
            if fnmatch.fnmatchcase(path, pattern):
                self.name(node, names, f"{owner}.{path}")
                return
        if node.kind == "object":
            for key, value in node.items:
                self.fields(fields, f"{path}.{unquote(key)}", value, owner)
        elif node.kind == "array":
            for _, value in node.items:
                self.fields(fields, f"{path}.*", value, owner)

    def component(self, node):
        if node.kind != "object":
            return
        kind = node.get("type")
        kind = kind.value() if kind is not None and kind.kind == "scalar" else None
        fields = COMPONENT_FIELDS.get(kind)
        if not fields:
            return
        for key, value in node.items:
            if unquote(key) != "type":
                self.fields(fields, unquote(key), value, kind)

    def overrides(self, node):
        # "objectPath:ComponentType.field.2.part": the type is the longest registered name that
        # the rest starts with (types contain dots too: "Actor.WayPoint").
        for key, value in node.items:
            target = unquote(key).partition(":")[2]
            for kind in sorted(COMPONENT_FIELDS, key=len, reverse=True):
                if target.startswith(kind + "."):
                    path = re.sub(r"(?<=\.)\d+(?=\.|$)", "*", target[len(kind) + 1:])
                    self.fields(COMPONENT_FIELDS[kind], path, value, kind)
                    break

    def tree(self, node):
        if node.kind != "object":
            return
        layer = node.get("layer")
        if layer is not None:
            self.name(layer, None, "layer")
        components = node.get("components")
        if components is not None and components.kind == "array":
            for _, component in components.items:
                self.component(component)
        overrides = node.get("set")
        if overrides is not None and overrides.kind == "object":
            self.overrides(overrides)
        for key in ("children", "objects"):
            children = node.get(key)
            if children is not None and children.kind == "array":
                for _, child in children.items:
                    self.tree(child)


def project_layers(content):
    layers = dict(BUILT_IN_LAYERS)
    path = content / LAYERS_FILE
    if not path.is_file():
        return layers

    def visit(node):
        if node.kind == "object":
            if node.get("type") is not None and node.get("type").text == '"PhysicsSettings"':
                entries = node.get("layers")
                for _, entry in entries.items if entries is not None else []:
                    number, name = entry.get("layer"), entry.get("name")
                    if number is not None and name is not None:
                        layers[number.value()] = name.value()
        for _, value in node.items or []:
            visit(value)

    visit(parse(path.read_text(encoding="utf-8")))
    return layers


def rewrite(source, folder, layers):
    """The file's new text, the number of values named and the numbers left without a name."""
    root = parse(source)
    rewriter = Rewriter(layers)
    if folder in TREE_FOLDERS:
        rewriter.tree(root)
    elif folder in ASSET_FIELDS and root.kind == "object":
        for key, value in root.items:
            rewriter.fields(ASSET_FIELDS[folder], unquote(key), value, folder)
    if dumped_by_a_tool(root):
        new_text = source[:root.start] + relaid(root, source, 0, 0, 0) + source[root.end:]
    else:
        new_text = keep_layout(root, source)
    return new_text, rewriter.count, rewriter.left


def content_files(paths, content, excludes):
    for path in paths:
        files = sorted(path.rglob("*.json")) if path.is_dir() else [path]
        for file in files:
            try:
                relative = file.resolve().relative_to(content).as_posix()
            except ValueError:
                relative = file.as_posix()
            if not any(fnmatch.fnmatchcase(relative, pattern) for pattern in excludes):
                yield file, relative


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("paths", nargs="*", type=pathlib.Path, help="files or folders (default: content/)")
    parser.add_argument("--content", type=pathlib.Path, default=CONTENT,
                        help="the content folder whose physics settings name the layers")
    parser.add_argument("--exclude", action="append", default=[], metavar="GLOB",
                        help="content paths to leave alone, e.g. 'levels/*' (repeatable)")
    parser.add_argument("--dry-run", action="store_true", help="write nothing, list what would change")
    args = parser.parse_args()

    content = args.content.resolve()
    try:
        layers = project_layers(content)
    except JsonError as error:
        print(f"{LAYERS_FILE}: {error}", file=sys.stderr)
        return 1
    failed = False
    for file, relative in content_files(args.paths or [content], content, args.exclude):
        text = file.read_text(encoding="utf-8")
        try:
            new_text, named, left = rewrite(text, relative.split("/")[0], layers)
        except JsonError as error:
            print(f"{relative}: {error}; left as it is", file=sys.stderr)
            failed = True
            continue
        for where in left:
            print(f"{relative}: no name for {where}", file=sys.stderr)
        if new_text == text:
            continue
        print(f"{relative}: " + (f"{named} value{'s' if named != 1 else ''} named" if named else "laid out"))
        if not args.dry_run:
            file.write_text(new_text, encoding="utf-8")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
