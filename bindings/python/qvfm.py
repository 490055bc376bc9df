"""qvfm from Python: a thin ctypes module over libqvfm's C interface.

No build step and no compiled extension: the module loads the shared library
by its SONAME (libqvfm.so.1), by the path in the environment variable
QVFM_LIBRARY, or by the path given to load(), and calls the qvfm_ functions
of qv/feature_manager_c.h. It is installed with the library's development
files as share/qvfm/python/qvfm.py (put that folder on PYTHONPATH). Every answer is the library's own, with the same
recording of queried names and the same promise that an answer once given
never changes.

    import qvfm

    with qvfm.init(path="features.xml", platform="linux"):
        if qvfm.is_enabled("Editor/FastSave"):
            ...
        qvfm.set_override_features({"Editor/FastSave": False}, qvfm.SYNCED)
    # the manager is torn down here

Names and values are str or bytes. A str is encoded as UTF-8 with
surrogateescape, and names and texts coming back are decoded the same way,
so any byte string the library hands out can be passed back to it as it
came. Integers that the C side takes as int (defaults, sync states) or
unsigned int (line numbers) raise OverflowError when they do not fit, rather
than being cut to fit. Failures of initialisation and pushes raise Error
(DocumentError for a document that cannot be read or parsed), carrying the
library's status.

Callbacks: every assertion handler handed to the library is kept alive
until the module is unloaded, also across importlib.reload(), since a report
on another thread may still be running one that was replaced.

Thread-safety is the library's: init() and deinit() must not run while any
other call is under way; everything else may run on any thread.
"""

import collections
import ctypes
import ctypes.util
import os
import sys

__all__ = [
    "Error", "DocumentError", "load", "init", "deinit", "is_initialized",
    "is_enabled", "stage", "get_detail", "Detail", "properties",
    "feature_names", "attribute",
    "attribute_int", "attribute_double", "set_feature_enabled",
    "set_override_features", "set_override_attributes",
    "overridden_features", "is_local_read_complete", "set_assert_handler",
    "report_assertion", "version", "set_observer", "write_usage", "get_usage",
    "STATUS_SUCCESS", "STATUS_DOCUMENT_ERROR", "STATUS_FAILURE",
    "LOCAL_READ", "SYNCED", "SYNC_STOPPED",
    "DISABLED", "INTERNAL", "PUBLIC_BETA", "RELEASE",
]

STATUS_SUCCESS = 0
STATUS_DOCUMENT_ERROR = 0x5041524D
STATUS_FAILURE = 0x43414E54

LOCAL_READ, SYNCED, SYNC_STOPPED = 0, 1, 2
DISABLED, INTERNAL, PUBLIC_BETA, RELEASE = 0, 1, 2, 3


class Error(Exception):
    """A call of the library failed; `status` is its status code."""

    def __init__(self, what, status):
        super().__init__(f"{what}: status 0x{status:X}")
        self.status = status


class DocumentError(Error):
    """The runtime document cannot be opened, read or parsed."""


class _Detail(ctypes.Structure):
    _fields_ = [("enabled", ctypes.c_int), ("stage", ctypes.c_int),
                ("reason", ctypes.c_int),
                ("decided_by", ctypes.POINTER(ctypes.c_char)),
                ("decided_by_size", ctypes.c_size_t)]


# The reasons (qv::FeatureReason) in the spelling of the usage file: the
# enumerator without its "k", in lower camel case.
_REASONS = ["override", "runtimeDocument", "builtinDocument",
            "ancestorDisabled", "stageDisabled", "notConfigurable",
            "unknownName", "emptyName", "noManager"]


class Detail(collections.namedtuple(
        "Detail", ["enabled", "stage", "reason", "decided_by"])):
    """An answer with its reason: `enabled` (bool) and `stage` exactly as
    is_enabled() and stage() answer, `reason` one of "override",
    "runtimeDocument", "builtinDocument", "ancestorDisabled",
    "stageDisabled", "notConfigurable", "unknownName", "emptyName",
    "noManager", and `decided_by` the document entry, override or ancestor
    path that decided ("" when nothing did)."""

    __slots__ = ()


class _FeatureOverride(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("name_length", ctypes.c_size_t),
                ("enabled", ctypes.c_int)]


class _AttributeOverride(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("name_length", ctypes.c_size_t),
                ("value", ctypes.c_char_p), ("value_length", ctypes.c_size_t)]


_PropertyVisitor = ctypes.CFUNCTYPE(
    None, ctypes.c_void_p, ctypes.POINTER(ctypes.c_char), ctypes.c_size_t,
    ctypes.POINTER(ctypes.c_char), ctypes.c_size_t)
_NameVisitor = ctypes.CFUNCTYPE(
    None, ctypes.c_void_p, ctypes.POINTER(ctypes.c_char), ctypes.c_size_t)
_OverrideVisitor = ctypes.CFUNCTYPE(
    None, ctypes.c_void_p, ctypes.POINTER(ctypes.c_char), ctypes.c_size_t,
    ctypes.c_int)
_AssertHandler = ctypes.CFUNCTYPE(
    None, ctypes.c_int, ctypes.c_char_p, ctypes.c_uint, ctypes.c_char_p)


_Observer = ctypes.CFUNCTYPE(
    None, ctypes.c_void_p, ctypes.POINTER(ctypes.c_char), ctypes.c_size_t,
    ctypes.POINTER(_Detail))

_SIGNATURES = {
    "qvfm_init_file": (ctypes.c_int, [ctypes.c_char_p, ctypes.c_char_p]),
    "qvfm_init_buffer": (ctypes.c_int, [ctypes.c_char_p, ctypes.c_size_t,
                                        ctypes.c_char_p]),
    "qvfm_deinit": (None, []),
    "qvfm_is_initialized": (ctypes.c_int, []),
    "qvfm_is_enabled": (ctypes.c_int, [ctypes.c_char_p, ctypes.c_size_t]),
    "qvfm_get_stage": (ctypes.c_int, [ctypes.c_char_p, ctypes.c_size_t]),
    "qvfm_get_detail": (ctypes.c_int, [ctypes.c_char_p, ctypes.c_size_t,
                                       ctypes.POINTER(_Detail)]),
    "qvfm_get_properties": (ctypes.c_int, [ctypes.c_char_p, ctypes.c_size_t,
                                           _PropertyVisitor, ctypes.c_void_p]),
    "qvfm_get_all_feature_names": (ctypes.c_int, [_NameVisitor,
                                                  ctypes.c_void_p]),
    "qvfm_get_attribute_int": (ctypes.c_int, [ctypes.c_char_p, ctypes.c_size_t,
                                              ctypes.c_int]),
    "qvfm_get_attribute_double": (ctypes.c_double, [ctypes.c_char_p,
                                                    ctypes.c_size_t,
                                                    ctypes.c_double]),
    "qvfm_get_attribute": (ctypes.c_size_t, [ctypes.c_char_p, ctypes.c_size_t,
                                             ctypes.c_char_p, ctypes.c_char_p,
                                             ctypes.c_size_t]),
    "qvfm_set_feature_enabled": (ctypes.c_int, [ctypes.c_char_p,
                                                ctypes.c_size_t, ctypes.c_int]),
    "qvfm_set_override_features": (ctypes.c_int, [
        ctypes.POINTER(_FeatureOverride), ctypes.c_size_t, ctypes.c_int]),
    "qvfm_set_override_attributes": (ctypes.c_int, [
        ctypes.POINTER(_AttributeOverride), ctypes.c_size_t, ctypes.c_int]),
    "qvfm_get_overridden_features": (ctypes.c_int, [_OverrideVisitor,
                                                    ctypes.c_void_p]),
    "qvfm_is_local_read_complete": (ctypes.c_int, []),
    "qvfm_assert": (None, [ctypes.c_int, ctypes.c_char_p, ctypes.c_uint,
                           ctypes.c_char_p]),
    "qvfm_set_assert_handler": (None, [_AssertHandler]),
    "qvfm_version": (ctypes.c_char_p, []),
    "qvfm_set_observer": (ctypes.c_int, [_Observer, ctypes.c_void_p]),
    "qvfm_write_usage": (ctypes.c_int, [ctypes.c_char_p]),
}

# Kept across importlib.reload(), which runs this module again in the same
# namespace: the library stays loaded once, and the wrappers of every
# assertion handler ever installed stay alive, since a report that began
# before a handler was replaced may still be running it on another thread.
_library = globals().get("_library")
_library_path = globals().get("_library_path")
# Keyed by the Python handler, so that installing one handler again and again
# reuses its wrapper instead of keeping one more each time.
_kept_handlers = globals().get("_kept_handlers", {})
_kept_unhashable = globals().get("_kept_unhashable", [])
# The observer's wrapper, alive while the library may call it.
_observer_wrapper = globals().get("_observer_wrapper")

_INT_MIN, _INT_MAX = -2**31, 2**31 - 1
_UINT_MAX = 2**32 - 1


def _default_name():
    if sys.platform == "win32":
        return "libqvfm.dll"
    if sys.platform == "darwin":
        return "libqvfm.1.dylib"
    return "libqvfm.so.1"


def _declare(library):
    for name, (restype, argtypes) in _SIGNATURES.items():
        function = getattr(library, name)
        function.restype = restype
        function.argtypes = argtypes


# After importlib.reload() the library loaded before takes this run's
# structure types.
if _library is not None:
    _declare(_library)


def load(path=None):
    """Loads the library (once): from `path`, else from $QVFM_LIBRARY, else
    by its SONAME through the dynamic loader's search. Returns the ctypes
    library. Called by every function on first use. Once loaded, a call
    with another `path` raises RuntimeError: one process has one library."""
    global _library, _library_path
    if _library is not None:
        if path is not None and os.fspath(path) != _library_path:
            raise RuntimeError(
                f"qvfm is loaded from {_library_path!r} already, not from "
                f"{os.fspath(path)!r}")
        return _library
    where = (os.fspath(path) if path is not None else
             os.environ.get("QVFM_LIBRARY") or _default_name())
    library = ctypes.CDLL(where)
    _declare(library)
    _library = library
    _library_path = where
    return library


def _bytes(text):
    """str as UTF-8 (with surrogateescape, as _text decodes), bytes as they
    are."""
    if isinstance(text, bytes):
        return text
    if isinstance(text, str):
        return text.encode("utf-8", "surrogateescape")
    raise TypeError(f"expected str or bytes, got {type(text).__name__}")


def _optional_text(text):
    """A NUL-terminated text for the C side; None stays NULL."""
    if text is None:
        return None
    data = _bytes(text)
    if b"\0" in data:
        raise ValueError("a path, platform or default cannot hold a NUL byte")
    return data


def _text(pointer, length):
    return ctypes.string_at(pointer, length).decode("utf-8", "surrogateescape")


def _checked_int(value, low, high, what):
    """`value` as an int that fits [low, high]; OverflowError otherwise."""
    value = int(value)
    if not low <= value <= high:
        raise OverflowError(f"{what} {value} does not fit the C type")
    return value


def _c_int(value, what):
    return _checked_int(value, _INT_MIN, _INT_MAX, what)


def _check(what, status):
    if status == STATUS_DOCUMENT_ERROR:
        raise DocumentError(what, status)
    if status != STATUS_SUCCESS:
        raise Error(what, status)


class _Session:
    """The manager init() created; leaving the `with` block tears it down."""

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        deinit()
        return False


def init(path=None, document=None, platform=""):
    """Creates the library's feature manager with the runtime document from
    the file at `path`, or from `document` (str or bytes), or none; and the
    host's `platform` name. Does nothing when a manager exists already.
    Returns a context manager that deinitialises on exit (the library's one
    manager, whichever call made it). Raises DocumentError or Error."""
    if path is not None and document is not None:
        raise ValueError("give path or document, not both")
    library = load()
    if document is not None:
        data = _bytes(document)
        status = library.qvfm_init_buffer(data, len(data),
                                          _optional_text(platform))
    else:
        status = library.qvfm_init_file(
            None if path is None else _optional_text(os.fspath(path)),
            _optional_text(platform))
    _check("init", status)
    return _Session()


def deinit():
    """Destroys the feature manager; does nothing without one."""
    load().qvfm_deinit()


def is_initialized():
    return load().qvfm_is_initialized() == 1


def is_enabled(name):
    """Whether the named feature is enabled; False without a manager."""
    data = _bytes(name)
    return load().qvfm_is_enabled(data, len(data)) == 1


def stage(name):
    """The feature's stage: DISABLED, INTERNAL, PUBLIC_BETA or RELEASE."""
    data = _bytes(name)
    return load().qvfm_get_stage(data, len(data))


def get_detail(name):
    """The feature's answer with its reason, as a Detail, recorded as
    is_enabled() records it; reason "noManager" without a manager."""
    data = _bytes(name)
    found = _Detail()
    _check("get_detail", load().qvfm_get_detail(data, len(data),
                                                ctypes.byref(found)))
    return _detail_of(found)


def _detail_of(found):
    """The Detail of a qvfm_detail."""
    reason = (_REASONS[found.reason] if 0 <= found.reason < len(_REASONS)
              else found.reason)
    decided_by = (_text(found.decided_by, found.decided_by_size)
                  if found.decided_by_size else "")
    return Detail(found.enabled == 1, found.stage, reason, decided_by)


def properties(name):
    """The properties of an enabled feature as a list of (name, value) in
    document order; [] for a disabled one."""
    data = _bytes(name)
    found = []

    def visit(_context, key, key_length, value, value_length):
        found.append((_text(key, key_length), _text(value, value_length)))

    _check("properties", load().qvfm_get_properties(
        data, len(data), _PropertyVisitor(visit), None))
    return found


def feature_names():
    """Every feature name the manager knows, sorted by their bytes."""
    found = []

    def visit(_context, name, length):
        found.append(_text(name, length))

    _check("feature_names", load().qvfm_get_all_feature_names(
        _NameVisitor(visit), None))
    return found


def attribute(name, default=""):
    """The attribute override's text, or `default`."""
    data = _bytes(name)
    fallback = _optional_text(default)
    library = load()
    size = 64
    while True:
        out = ctypes.create_string_buffer(size)
        length = library.qvfm_get_attribute(data, len(data), fallback, out,
                                            size)
        if length < size:
            return out.raw[:length].decode("utf-8", "surrogateescape")
        size = length + 1


def attribute_int(name, default=0):
    data = _bytes(name)
    return load().qvfm_get_attribute_int(data, len(data),
                                         _c_int(default, "default"))


def attribute_double(name, default=0.0):
    data = _bytes(name)
    return load().qvfm_get_attribute_double(data, len(data), default)


def set_feature_enabled(name, enabled):
    """Sets the runtime document's stage of `name` (see the C header)."""
    data = _bytes(name)
    _check("set_feature_enabled",
           load().qvfm_set_feature_enabled(data, len(data), int(bool(enabled))))


def set_override_features(overrides, sync_state):
    """Pushes a dict of name -> bool. Raises Error when the library reports
    failure (a LocalRead push after a feature was queried; its entries for
    names not queried yet are applied all the same)."""
    keys = [_bytes(name) for name in overrides]
    entries = (_FeatureOverride * len(keys))(*[
        _FeatureOverride(key, len(key), int(bool(enabled)))
        for key, enabled in zip(keys, overrides.values())])
    _check("set_override_features",
           load().qvfm_set_override_features(
               entries, len(keys), _c_int(sync_state, "sync state")))


def set_override_attributes(overrides, sync_state):
    """Pushes a dict of name -> text (str or bytes)."""
    pairs = [(_bytes(name), _bytes(value)) for name, value in overrides.items()]
    entries = (_AttributeOverride * len(pairs))(*[
        _AttributeOverride(key, len(key), value, len(value))
        for key, value in pairs])
    _check("set_override_attributes",
           load().qvfm_set_override_attributes(
               entries, len(pairs), _c_int(sync_state, "sync state")))


def overridden_features():
    """The feature overrides in force, as a dict of name -> bool."""
    found = {}

    def visit(_context, name, length, enabled):
        found[_text(name, length)] = bool(enabled)

    _check("overridden_features", load().qvfm_get_overridden_features(
        _OverrideVisitor(visit), None))
    return found


def is_local_read_complete():
    return load().qvfm_is_local_read_complete() == 1


def set_assert_handler(handler):
    """Installs handler(file, line, message) for the library's assertion
    reports (file may be None); None restores reporting to standard error.
    Exceptions the handler raises are printed and dropped. The handler is
    kept alive for as long as the module is loaded."""
    library = load()
    if handler is None:
        library.qvfm_set_assert_handler(_AssertHandler())
        return

    library.qvfm_set_assert_handler(_wrapper_of(handler))


def _wrapper_of(handler):
    """The ctypes wrapper of `handler`, made once and kept for good (before
    the library can call it)."""
    try:
        wrapper = _kept_handlers.get(handler)
    except TypeError:  # unhashable: a wrapper of its own each time
        wrapper = None
    if wrapper is not None:
        return wrapper

    def forward(_condition, file, line, message):
        handler(None if file is None else file.decode("utf-8", "replace"),
                line, message.decode("utf-8", "replace"))

    wrapper = _AssertHandler(forward)
    try:
        _kept_handlers[handler] = wrapper
    except TypeError:
        _kept_unhashable.append(wrapper)
    return wrapper


def report_assertion(condition, file, line, message=None):
    """qvfm_assert(): reports a failed assertion when `condition` is false."""
    load().qvfm_assert(int(bool(condition)), _optional_text(file),
                       _checked_int(line, 0, _UINT_MAX, "line"),
                       _optional_text(message))


def set_observer(observer):
    """Sets observer(name, detail), told of the first answer of each name
    once per manager, on the querying thread (see qv::FeatureObserver);
    None removes it. `name` is a str (surrogateescape), `detail` a Detail.
    Exceptions the observer raises are printed and dropped. Not while a
    query, init() or deinit() runs; deinit() removes the observer."""
    global _observer_wrapper
    library = load()
    if observer is None:
        library.qvfm_set_observer(_Observer(), None)
        _observer_wrapper = None
        return

    def forward(_context, name, length, detail):
        observer(_text(name, length), _detail_of(detail.contents))

    wrapper = _Observer(forward)
    library.qvfm_set_observer(wrapper, None)
    _observer_wrapper = wrapper  # replaced only after the library took it


def write_usage(path):
    """qv::WriteFeatureUsage(): writes the usage ledger as JSON to `path`,
    atomically; raises Error when it cannot (also without a manager)."""
    _check("write_usage", load().qvfm_write_usage(_bytes(os.fspath(path))))


def get_usage():
    """The usage ledger as the usage file holds it: a dict with "format",
    "platform", "queried" (dicts with "name", "enabled", "stage", "reason",
    "decidedBy"), "unknown", "unknownDropped" and "neverQueried", names as
    str (surrogateescape, so their bytes come back with
    .encode("utf-8", "surrogateescape")). Raises Error without a manager."""
    import json
    import tempfile
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "usage.json")
        write_usage(path)
        with open(path, "rb") as file:
            return json.loads(file.read().decode("utf-8"))


def version():
    """The library's version, "MAJOR.MINOR.PATCH"."""
    return load().qvfm_version().decode("ascii")


def __getattr__(name):
    """qvfm.testing: the test kit (qvfm_testing.py), loaded on first use."""
    if name == "testing":
        import qvfm_testing
        return qvfm_testing
    raise AttributeError(f"module 'qvfm' has no attribute {name!r}")
