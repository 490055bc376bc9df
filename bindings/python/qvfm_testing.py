"""qvfm.testing: pin features for the length of a Python test.

The Python side of the test kit of qv/testing.h, over the same library:

    import qvfm

    def test_banner():
        with qvfm.testing.scoped_features({"Checkout/Banner": True}) as scope:
            assert render_checkout().has_banner
            assert ("Checkout/Banner", True) in scope.queried_features()

While a scope is open, the library's manager is one built from the scope's
documents with the features and attributes pinned; every call of the qvfm
module (and of any other user of the library in the process) answers from
it. Closing the scope puts back the manager there was, or none.

Scopes nest: an inner scope starts from the outer one's documents, platform,
pins and strictness and adds its own (its pins decide where both pin a
name). With strict=True, a query of a feature name that is neither pinned
nor defined by a document is a failure: closing the scope raises
StrictModeError naming each such name.

With pytest, the fixture `qvfm_features` (enable it with
`pytest_plugins = ["qvfm_testing"]` in a conftest.py) gives a function that
opens a scope and closes it, with every other one it opened, after the test:

    def test_banner_off(qvfm_features):
        qvfm_features({"Checkout/Banner": False}, strict=True)
        assert not render_checkout().has_banner

Thread rule: opening and closing a scope count as initialising the library;
nothing else may call into it meanwhile.
"""

import contextlib
import ctypes
import sys

import qvfm

__all__ = ["Scope", "StrictModeError", "scoped_features"]

_FirstQueryHook = ctypes.CFUNCTYPE(None, ctypes.c_void_p,
                                   ctypes.POINTER(ctypes.c_char),
                                   ctypes.c_size_t, ctypes.c_bool,
                                   ctypes.c_bool)
_DestroyedHook = ctypes.CFUNCTYPE(None, ctypes.c_void_p)

_SIGNATURES = {
    "qvfm_testing_internal_make_manager": (ctypes.c_int, [
        ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
        ctypes.c_size_t, ctypes.c_char_p,
        ctypes.POINTER(qvfm._FeatureOverride), ctypes.c_size_t,
        ctypes.POINTER(qvfm._AttributeOverride), ctypes.c_size_t,
        _FirstQueryHook, _DestroyedHook, ctypes.c_void_p,
        ctypes.POINTER(ctypes.c_void_p)]),
    "qvfm_testing_internal_exchange": (ctypes.c_void_p, [ctypes.c_void_p]),
    "qvfm_testing_internal_destroy": (None, [ctypes.c_void_p]),
}

# The open scopes, innermost last.
_scopes = []


class StrictModeError(AssertionError):
    """A strict scope was asked for feature names nobody defined; `names`
    lists them in the order of their first query."""

    def __init__(self, names):
        super().__init__("QVFM: strict scope: features neither pinned nor "
                         "defined by a document: " +
                         ", ".join(f'"{name}"' for name in names))
        self.names = names


def _library():
    library = qvfm.load()
    if not getattr(library, "_qvfm_testing_ready", False):
        for name, (restype, argtypes) in _SIGNATURES.items():
            function = getattr(library, name)
            function.restype = restype
            function.argtypes = argtypes
        library._qvfm_testing_ready = True
    return library


def _host_platform():
    if sys.platform == "win32":
        return "win"
    if sys.platform == "darwin":
        return "mac"
    return "linux"


class Scope:
    """One open scope: what it pinned, and what it was asked."""

    def __init__(self, documents, platform, features, attributes, strict):
        self.documents = documents
        self.platform = platform
        self.features = features
        self.attributes = attributes
        self.strict = strict
        self.outer = None
        self.unknown = []
        self._queried = {}  # name -> answer, in first-query order
        self._manager = None
        self._previous = None
        # The library calls these while the scope is open: kept alive here.
        self._on_query = _FirstQueryHook(self._first_query)
        self._on_destroyed = _DestroyedHook(self._destroyed)

    def queried_features(self):
        """[(name, answer)] of the features asked for during the scope (also
        through an inner scope), in the order of their first query."""
        return list(self._queried.items())

    def _first_query(self, _context, name, length, enabled, known):
        text = qvfm._text(name, length)
        scope = self
        while scope is not None:
            scope._queried.setdefault(text, bool(enabled))
            scope = scope.outer
        if self.strict and not known and text not in self.unknown:
            self.unknown.append(text)

    def _destroyed(self, _context):
        self._manager = None

    def _open(self):
        library = _library()
        keys = [qvfm._bytes(name) for name in self.features]
        features = (qvfm._FeatureOverride * len(keys))(*[
            qvfm._FeatureOverride(key, len(key), int(bool(value)))
            for key, value in zip(keys, self.features.values())])
        pairs = [(qvfm._bytes(name), qvfm._bytes(value))
                 for name, value in self.attributes.items()]
        attributes = (qvfm._AttributeOverride * len(pairs))(*[
            qvfm._AttributeOverride(key, len(key), value, len(value))
            for key, value in pairs])
        texts = [qvfm._bytes(document) for document in self.documents]
        documents = (ctypes.c_char_p * len(texts))(*texts)
        lengths = (ctypes.c_size_t * len(texts))(*[len(t) for t in texts])
        manager = ctypes.c_void_p()
        status = library.qvfm_testing_internal_make_manager(
            documents, lengths, len(texts),
            qvfm._optional_text(self.platform), features, len(keys),
            attributes, len(pairs), self._on_query, self._on_destroyed, None,
            ctypes.byref(manager))
        qvfm._check("scoped_features", status)
        self._manager = manager.value
        self._previous = library.qvfm_testing_internal_exchange(self._manager)

    def _close(self):
        """Puts back the manager from before; raises on misuse (out of order,
        or initialisation or tear-down inside the scope), after leaving
        nothing dangling."""
        library = _library()
        if _scopes[-1] is self:
            _scopes.pop()
            current = library.qvfm_testing_internal_exchange(self._previous)
            if self._manager is not None and current == self._manager:
                library.qvfm_testing_internal_destroy(self._manager)
                return
            # deinit() destroyed the scope's manager; what is global now
            # came from an init() inside the scope and goes as deinit()
            # would have let it go.
            library.qvfm_testing_internal_destroy(current)
            library.qvfm_testing_internal_destroy(self._manager)
            raise RuntimeError("QVFM: scoped_features: the global manager "
                               "was replaced during the scope (init() or "
                               "deinit() inside it)")
        index = _scopes.index(self)
        inner = _scopes[index + 1]
        inner.outer = self.outer
        inner._previous = self._previous
        del _scopes[index]
        library.qvfm_testing_internal_destroy(self._manager)
        raise RuntimeError("QVFM: scoped_features: scopes must end in the "
                           "reverse order of their making")


@contextlib.contextmanager
def scoped_features(features=None, attributes=None, runtime_document="",
                    platform="", strict=False):
    """Opens a scope with `features` (name -> bool) and `attributes`
    (name -> text) pinned, over the runtime document text
    `runtime_document` (XML; "" for none) read for `platform` ("": the
    outer scope's, or the host's). Yields the Scope. Raises qvfm.DocumentError
    for a document that cannot be parsed, StrictModeError on closing a strict
    scope that was asked for unknown names."""
    outer = _scopes[-1] if _scopes else None
    documents = list(outer.documents) if outer else []
    if runtime_document:
        documents.append(runtime_document)
    pinned = dict(outer.features) if outer else {}
    pinned.update(features or {})
    pinned_attributes = dict(outer.attributes) if outer else {}
    pinned_attributes.update(attributes or {})
    scope = Scope(documents,
                  platform or (outer.platform if outer else _host_platform()),
                  pinned, pinned_attributes,
                  strict or bool(outer and outer.strict))
    scope._open()
    scope.outer = outer
    _scopes.append(scope)
    failed = True
    try:
        yield scope
        failed = False
    finally:
        scope._close()
    if not failed and scope.unknown:
        raise StrictModeError(scope.unknown)


try:
    import pytest
except ImportError:  # the fixture only where pytest is installed
    pytest = None

if pytest is not None:
    @pytest.fixture
    def qvfm_features():
        """A function taking scoped_features()'s arguments that opens a scope
        and returns it; every scope it opened closes after the test, the
        last one first."""
        with contextlib.ExitStack() as stack:
            def open_scope(features=None, attributes=None, **options):
                return stack.enter_context(
                    scoped_features(features, attributes, **options))
            yield open_scope
