"""Tests of qvfm.testing, run with pytest (the fixture is a pytest one)."""

import pytest

import qvfm

DOCUMENT = """<Features>
  <Feature name="Doc" enabled="1" configurableInRelease="1"/>
</Features>"""


@pytest.fixture(autouse=True)
def no_manager_left():
    yield
    qvfm.deinit()


def test_pins_answer_and_the_manager_before_comes_back():
    with qvfm.init(document=DOCUMENT, platform="linux"):
        assert qvfm.is_enabled("Doc")
        with qvfm.testing.scoped_features({"Doc": False, "Pinned": True},
                                          {"Theme": "dark"}) as scope:
            assert not qvfm.is_enabled("Doc")
            assert qvfm.is_enabled("Pinned")
            assert qvfm.attribute("Theme") == "dark"
            qvfm.set_override_features({"Pinned": False}, qvfm.SYNCED)
            assert qvfm.is_enabled("Pinned")
            assert scope.queried_features() == [("Doc", False),
                                                ("Pinned", True)]
        assert qvfm.is_enabled("Doc")
        assert not qvfm.is_enabled("Pinned")
    assert not qvfm.is_initialized()


def test_nested_scopes_start_from_the_outer_one():
    with qvfm.testing.scoped_features({"A": True, "B": True},
                                      runtime_document=DOCUMENT) as outer:
        with qvfm.testing.scoped_features({"A": False}):
            assert not qvfm.is_enabled("A")
            assert qvfm.is_enabled("B")
            assert qvfm.is_enabled("Doc")
        assert qvfm.is_enabled("A")
        assert [name for name, _ in outer.queried_features()] == [
            "A", "B", "Doc"]
    assert not qvfm.is_initialized()


def test_strict_mode_names_the_unknown_names():
    with pytest.raises(qvfm.testing.StrictModeError) as raised:
        with qvfm.testing.scoped_features({"Pinned": True}, strict=True,
                                          runtime_document=DOCUMENT):
            qvfm.is_enabled("Pinned")
            qvfm.is_enabled("Doc")
            qvfm.is_enabled("Dco")
            qvfm.stage("Dco")
            qvfm.is_enabled("Pinned/Child")
    assert raised.value.names == ["Dco", "Pinned/Child"]
    assert '"Dco"' in str(raised.value)
    assert not qvfm.is_initialized()


def test_a_bad_document_opens_nothing():
    with pytest.raises(qvfm.DocumentError):
        with qvfm.testing.scoped_features(runtime_document="<Features>"):
            pass
    assert not qvfm.is_initialized()


def test_the_fixture_closes_its_scopes(qvfm_features):
    qvfm_features({"Outer": True})
    scope = qvfm_features({"Inner": True}, strict=True)
    assert qvfm.is_enabled("Outer") and qvfm.is_enabled("Inner")
    assert scope.queried_features() == [("Outer", True), ("Inner", True)]


def test_after_the_fixture_nothing_is_left():
    assert not qvfm.is_initialized()
