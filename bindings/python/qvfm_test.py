"""Tests of the ctypes binding against a built libqvfm.

Run with QVFM_LIBRARY set to the library's path, or with it on the dynamic
loader's search path:
    QVFM_LIBRARY=build/dev/src/libqvfm.so.1 python3 -m unittest discover \
        -s bindings/python -p '*_test.py'
"""

import gc
import importlib
import os
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import qvfm  # noqa: E402

DOCUMENT = """<Features>
  <Feature name="Group" enabled="1" configurableInRelease="1">
    <Properties><Property name="colour" value="blue"/>
                <Property name="size" value="3"/></Properties>
    <Features>
      <Feature name="Leaf" enabled="publicbeta" configurableInRelease="1"/>
      <Feature name="Off" enabled="0" configurableInRelease="1"/>
    </Features>
  </Feature>
</Features>"""


class BindingTest(unittest.TestCase):
    def setUp(self):
        qvfm.deinit()

    def tearDown(self):
        qvfm.deinit()
        qvfm.set_assert_handler(None)

    def test_queries_answer_from_the_document(self):
        with qvfm.init(document=DOCUMENT, platform="linux"):
            self.assertTrue(qvfm.is_initialized())
            self.assertTrue(qvfm.is_enabled("Group/Leaf"))
            self.assertFalse(qvfm.is_enabled("Group/Off"))
            self.assertFalse(qvfm.is_enabled(""))
            self.assertFalse(qvfm.is_enabled(b"Group\0/Leaf"))
            self.assertEqual(qvfm.stage("Group/Leaf"), qvfm.PUBLIC_BETA)
            self.assertEqual(qvfm.stage("Group/Off"), qvfm.DISABLED)
            self.assertEqual(qvfm.properties("Group"),
                             [("colour", "blue"), ("size", "3")])
            self.assertEqual(qvfm.properties("Group/Off"), [])
            names = qvfm.feature_names()
            self.assertIn("Group/Leaf", names)
            self.assertEqual(names, sorted(set(names), key=str.encode))
        self.assertFalse(qvfm.is_initialized())  # the context manager tore down
        self.assertFalse(qvfm.is_enabled("Group/Leaf"))

    def test_details(self):
        self.assertEqual(qvfm.get_detail("Group"),
                         (False, qvfm.DISABLED, "noManager", ""))
        with qvfm.init(document=DOCUMENT, platform="linux"):
            qvfm.set_override_features({"Remote": False}, qvfm.LOCAL_READ)
            cases = [  # name, enabled, stage, reason, decided by
                ("Group/Leaf", True, qvfm.PUBLIC_BETA, "runtimeDocument",
                 "Group/Leaf"),
                ("Group/Off", False, qvfm.DISABLED, "stageDisabled",
                 "Group/Off"),
                ("Remote", False, qvfm.DISABLED, "override", "Remote"),
                ("No/Such", False, qvfm.DISABLED, "unknownName", ""),
                ("", False, qvfm.DISABLED, "emptyName", ""),
            ]
            for name, enabled, stage, reason, decided_by in cases:
                with self.subTest(name=name):
                    detail = qvfm.get_detail(name)
                    self.assertEqual(detail, (enabled, stage, reason,
                                              decided_by))
                    self.assertEqual(detail.enabled, qvfm.is_enabled(name))
                    self.assertEqual(detail.stage, qvfm.stage(name))
            qvfm.set_feature_enabled("Group", False)
            self.assertEqual(qvfm.get_detail("Group/Leaf"),
                             (False, qvfm.DISABLED, "ancestorDisabled",
                              "Group"))

    def test_document_from_a_file_and_bad_documents(self):
        with tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False) as f:
            f.write(DOCUMENT)
        try:
            with qvfm.init(path=f.name, platform="linux"):
                self.assertTrue(qvfm.is_enabled("Group/Leaf"))
        finally:
            os.unlink(f.name)
        with self.assertRaises(qvfm.DocumentError) as raised:
            qvfm.init(document="<Features><Feature", platform="linux")
        self.assertEqual(raised.exception.status, qvfm.STATUS_DOCUMENT_ERROR)
        with self.assertRaises(qvfm.DocumentError):
            qvfm.init(path="/nonexistent/features.xml")
        self.assertFalse(qvfm.is_initialized())
        with self.assertRaises(ValueError):
            qvfm.init(path="a", document="b")
        with self.assertRaises(TypeError):
            qvfm.is_enabled(7)
        with qvfm.init():  # no runtime document: the built-in one alone
            self.assertTrue(qvfm.is_initialized())

    def test_pushes_keep_answers_given(self):
        with qvfm.init(document=DOCUMENT):
            self.assertTrue(qvfm.is_enabled("Group/Leaf"))
            with self.assertRaises(qvfm.Error) as raised:
                qvfm.set_override_features(
                    {"Group/Leaf": False, "Remote": True}, qvfm.LOCAL_READ)
            self.assertEqual(raised.exception.status, qvfm.STATUS_FAILURE)
            self.assertTrue(qvfm.is_local_read_complete())
            self.assertTrue(qvfm.is_enabled("Group/Leaf"))  # stable
            self.assertTrue(qvfm.is_enabled("Remote"))
            self.assertEqual(qvfm.overridden_features(), {"Remote": True})
            qvfm.set_override_features({"Later": True}, qvfm.SYNCED)
            self.assertTrue(qvfm.is_enabled("Later"))
            qvfm.set_override_features({"Ignored": True}, qvfm.SYNCED)
            self.assertFalse(qvfm.is_enabled("Ignored"))  # tracking ended

    def test_attributes(self):
        with qvfm.init(document=DOCUMENT):
            long_text = "é" * 100  # longer than the first buffer
            qvfm.set_override_attributes(
                {"Count": "42", "Ratio": "2.5", "Long": long_text,
                 b"Raw": b"a\0b"}, qvfm.SYNCED)
            self.assertEqual(qvfm.attribute_int("Count", 1), 42)
            self.assertEqual(qvfm.attribute_double("Ratio", 1.0), 2.5)
            self.assertEqual(qvfm.attribute("Long"), long_text)
            self.assertEqual(qvfm.attribute(b"Raw"), "a\0b")
            self.assertEqual(qvfm.attribute("Missing", "fallback"), "fallback")
            self.assertEqual(qvfm.attribute("Missing", None), "")
            self.assertEqual(qvfm.attribute_int("Missing", 5), 5)

    def test_set_feature_enabled(self):
        with qvfm.init(document=DOCUMENT):
            qvfm.set_feature_enabled("Group/Off", True)
            self.assertTrue(qvfm.is_enabled("Group/Off"))
            self.assertEqual(qvfm.stage("Group/Off"), qvfm.RELEASE)

    def test_assertion_handler(self):
        reports = []
        qvfm.set_assert_handler(lambda *report: reports.append(report))
        qvfm.report_assertion(True, "x.py", 1, "holds")
        qvfm.report_assertion(False, "x.py", 2, "broken")
        qvfm.report_assertion(False, None, 3)
        self.assertEqual(reports, [("x.py", 2, "broken"), (None, 3, "")])

    def test_handlers_swapped_while_reports_run(self):
        # A report on another thread may still be running the handler that
        # is being replaced (the ctypes call releases the GIL): every wrapper
        # must outlive the swap, also across a reload of the module.
        global qvfm
        counts = {"first": 0, "second": 0}

        def first(*_report):
            counts["first"] += 1

        def second(*_report):
            counts["second"] += 1

        stop = threading.Event()

        def report():
            while not stop.is_set():
                qvfm.report_assertion(False, "race.py", 1, "swap")

        qvfm.set_assert_handler(first)
        reporters = [threading.Thread(target=report) for _ in range(3)]
        for thread in reporters:
            thread.start()
        try:
            for round_ in range(300):
                qvfm.set_assert_handler(second if round_ % 2 else first)
                # Handlers made afresh each time, dropped by the caller.
                qvfm.set_assert_handler(lambda *_report: None)
                if round_ % 100 == 99:
                    qvfm = importlib.reload(qvfm)
                    gc.collect()
        finally:
            stop.set()
            for thread in reporters:
                thread.join()
        self.assertGreater(counts["first"] + counts["second"], 0)

    def test_names_round_trip_and_ints_are_range_checked(self):
        odd = b"Remote/\xff\xfe"
        with qvfm.init(document=DOCUMENT):
            qvfm.set_override_features({odd: True}, qvfm.LOCAL_READ)
            (name,) = qvfm.overridden_features()
            self.assertIsInstance(name, str)
            self.assertTrue(qvfm.is_enabled(name))  # back as it came
            qvfm.set_override_attributes({"X": "7"}, qvfm.LOCAL_READ)
            for call in (lambda: qvfm.attribute_int("X", 2**40),
                         lambda: qvfm.attribute_int("X", -2**31 - 1),
                         lambda: qvfm.set_override_features({"Y": True}, 2**40),
                         lambda: qvfm.set_override_attributes({}, 2**32),
                         lambda: qvfm.report_assertion(True, "f", 2**32),
                         lambda: qvfm.report_assertion(True, "f", -1)):
                with self.assertRaises(OverflowError):
                    call()
            self.assertEqual(qvfm.attribute_int("X", 2**31 - 1), 7)
            # The refused push pushed nothing (cut to 32 bits, 2**40 was a
            # LocalRead push).
            self.assertFalse(qvfm.is_enabled("Y"))

    def test_load_keeps_its_first_library(self):
        library = qvfm.load()
        self.assertIs(qvfm.load(), library)
        self.assertIs(qvfm.load(qvfm._library_path), library)
        with self.assertRaises(RuntimeError):
            qvfm.load("/elsewhere/libqvfm.so.1")

    def test_queries_from_threads(self):
        with qvfm.init(document=DOCUMENT):
            answers = []

            def ask():
                answers.append(all(qvfm.is_enabled("Group/Leaf")
                                   for _ in range(200)))

            threads = [threading.Thread(target=ask) for _ in range(4)]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
            self.assertEqual(answers, [True] * 4)

    def test_observer_and_usage(self):
        told = []
        qvfm.set_observer(lambda name, detail: told.append((name, detail)))
        self.addCleanup(qvfm.set_observer, None)
        with self.assertRaises(qvfm.Error):
            qvfm.get_usage()  # no manager
        with qvfm.init(document=DOCUMENT, platform="linux"):
            qvfm.set_observer(lambda name, detail: told.append((name, detail)))
            for name in ("Group/Leaf", b"N\xff", "Group/Leaf", "Group/Off"):
                qvfm.is_enabled(name)
            usage = qvfm.get_usage()
            folder = tempfile.mkdtemp()
            path = os.path.join(folder, "usage.json")
            qvfm.write_usage(path)
            self.assertTrue(os.path.exists(path))
            with self.assertRaises(qvfm.Error):
                qvfm.write_usage(os.path.join(path, "below"))  # a file
        self.assertEqual([name for name, _ in told],
                         ["Group/Leaf", "N\udcff", "Group/Off"])
        self.assertEqual(told[0][1][:2], (True, qvfm.PUBLIC_BETA))
        self.assertEqual(told[2][1].enabled, False)
        self.assertEqual(usage["format"], 1)
        self.assertEqual(usage["platform"], "linux")
        self.assertEqual([(q["name"], q["enabled"], q["stage"])
                          for q in usage["queried"]],
                         [("Group/Leaf", True, "PublicBeta"),
                          ("Group/Off", False, "Disabled")])
        self.assertEqual([name.encode("utf-8", "surrogateescape")
                          for name in usage["unknown"]], [b"N\xff"])
        self.assertEqual(usage["unknownDropped"], 0)
        self.assertIn("Group", usage["neverQueried"])
        self.assertNotIn("Group/Leaf", usage["neverQueried"])

    def test_version(self):
        self.assertRegex(qvfm.version(), r"^\d+\.\d+\.\d+$")


if __name__ == "__main__":
    unittest.main()
