# The test kit's pytest fixture (qvfm_features) for the tests here.
pytest_plugins = ["qvfm_testing"]
