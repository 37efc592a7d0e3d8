#!/usr/bin/env python3
"""unity_alone.py on small pairs of sources: which second source it sends to compile alone."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "unity_alone.py")

# (what, first source, second source, whether the second must compile alone)
CASES = [
    ("the same file-local function",
     "namespace engine { namespace {\nstd::vector<Light*>& List() { static std::vector<Light*> l; return l; }\n} }",
     "namespace engine {\nnamespace {\nstd::vector<Camera*>& List() { static std::vector<Camera*> l; return l; }\n}  // namespace\n}",
     True),
    ("the same file-local constant",
     'namespace engine { namespace {\nconstexpr const char* kLog = "facebook";\n} }',
     'namespace engine { namespace {\nconstexpr const char* kLog = "gameanalytics";\n} }',
     True),
    ("the same file-local struct",
     "namespace { struct Parser { int Number(); }; }",
     "namespace { struct Parser { bool Transition(); }; }",
     True),
    ("a static function at namespace scope",
     "static int Clamp(int v) { return v; }",
     "namespace cw { static float Clamp(float v) { return v; } }",
     True),
    ("a braced file-local table",
     "namespace { const std::vector<int> kSteps{1, 2}; }",
     "namespace { const std::vector<float> kSteps{0.5f}; }",
     True),
    ("two aliases of one name",
     "namespace { using Rows = std::vector<int>; }",
     "namespace { using Rows = std::vector<std::string>; }",
     True),
    ("a macro defined",
     "int a;",
     "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>",
     True),
    ("a namespace opened for the rest of the file",
     "int a;",
     "#include <x.h>\nusing namespace engine;\nint b;",
     True),
    ("different file-local names",
     "namespace { int Alpha() { return 1; } }",
     "namespace { int Beta() { return 2; } }",
     False),
    ("members of the same name in classes",
     "namespace cw { void Player::Update() {} struct A { static int Count(); }; }",
     "namespace cw { void Camera::Update() {} struct B { static int Count(); }; }",
     False),
    ("test macros and their fixtures",
     "namespace {\nTEST(ScoreTest, Adds) { EXPECT_EQ(1, 1); }\nTEST_F(ScoreFixture, Subtracts) {}\n}",
     "namespace {\nTEST(PanelTest, Opens) { EXPECT_EQ(1, 1); }\nTEST_F(PanelFixture, Closes) {}\n}",
     False),
    ("a namespace alias and a using-declaration, which may repeat",
     "namespace { namespace fs = std::filesystem; using engine::Vector3; }",
     "namespace { namespace fs = std::filesystem; using engine::Vector3; }",
     False),
    ("template parameters",
     "namespace { template <typename T, int N> T Twice(T v) { return v; } }",
     "namespace { template <typename T, int N> T Thrice(T v) { return v; } }",
     False),
    ("a function's own static",
     "void Tick() { static int frames = 0; ++frames; }",
     "void Tock() { static int frames = 0; ++frames; }",
     False),
    ("a name only in a comment or a text",
     "namespace { int List() { return 0; } }",
     '// List() is elsewhere\nconst char* t = "namespace { int List() { return 1; } }";\nint x = R"(List())" [0];',
     False),
    ("the chrono literals",
     "int a;",
     "using namespace std::chrono_literals;\nint b;",
     False),
]


class UnityAloneTest(unittest.TestCase):
    def test_cases(self):
        for what, first, second, alone in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as d:
                a, b = os.path.join(d, "A.cpp"), os.path.join(d, "B.cpp")
                for path, text in ((a, first), (b, second)):
                    with open(path, "w") as f:
                        f.write(text + "\n")
                out = subprocess.run([sys.executable, SCRIPT, a, b, os.path.join(d, "A.h")],
                                     capture_output=True, text=True, check=True).stdout.split()
                self.assertEqual(out, [b] if alone else [])

    def test_a_missing_source_compiles_alone_and_says_why(self):
        with tempfile.TemporaryDirectory() as d:
            gone = os.path.join(d, "Gone.cpp")
            run = subprocess.run([sys.executable, SCRIPT, gone], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0)
            self.assertEqual(run.stdout.split(), [gone])
            self.assertIn("Gone.cpp", run.stderr)


if __name__ == "__main__":
    unittest.main()
