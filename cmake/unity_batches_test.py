#!/usr/bin/env python3
"""unity_batches.py on small pairs of sources: whether the second may share the first one's batch."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "unity_batches.py")

# (what, first source, second source, where the second goes: "same" batch, "next" one, "alone")
CASES = [
    ("the same file-local function",
     "namespace engine { namespace {\nstd::vector<Light*>& List() { static std::vector<Light*> l; return l; }\n} }",
     "namespace engine {\nnamespace {\nstd::vector<Camera*>& List() { static std::vector<Camera*> l; return l; }\n}  // namespace\n}",
     "next"),
    ("the same file-local constant",
     'namespace engine { namespace {\nconstexpr const char* kLog = "facebook";\n} }',
     'namespace engine { namespace {\nconstexpr const char* kLog = "gameanalytics";\n} }',
     "next"),
    ("the same file-local struct",
     "namespace { struct Parser { int Number(); }; }",
     "namespace { struct Parser { bool Transition(); }; }",
     "next"),
    ("a static function at namespace scope",
     "static int Clamp(int v) { return v; }",
     "namespace cw { static float Clamp(float v) { return v; } }",
     "next"),
    ("a braced file-local table",
     "namespace { const std::vector<int> kSteps{1, 2}; }",
     "namespace { const std::vector<float> kSteps{0.5f}; }",
     "next"),
    ("two aliases of one name",
     "namespace { using Rows = std::vector<int>; }",
     "namespace { using Rows = std::vector<std::string>; }",
     "next"),
    ("a using-declaration of a name another source defines",
     "namespace cw { namespace { void ExpectNear(const Vector3& a, const Vector3& b) {} } }",
     "namespace cw {\nusing cw::test::ExpectNear;\n}",
     "next"),
    ("using-declarations of one name from two places",
     "namespace { using engine::Vector3; }",
     "namespace { using glm::Vector3; }",
     "next"),
    ("a macro defined",
     "int a;",
     "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>",
     "alone"),
    ("a namespace opened for the rest of the file",
     "int a;",
     "#include <x.h>\nusing namespace engine;\nint b;",
     "alone"),
    ("different file-local names",
     "namespace { int Alpha() { return 1; } }",
     "namespace { int Beta() { return 2; } }",
     "same"),
    ("members of the same name in classes",
     "namespace cw { void Player::Update() {} struct A { static int Count(); }; }",
     "namespace cw { void Camera::Update() {} struct B { static int Count(); }; }",
     "same"),
    ("test macros and their fixtures",
     "namespace {\nTEST(ScoreTest, Adds) { EXPECT_EQ(1, 1); }\nTEST_F(ScoreFixture, Subtracts) {}\n}",
     "namespace {\nTEST(PanelTest, Opens) { EXPECT_EQ(1, 1); }\nTEST_F(PanelFixture, Closes) {}\n}",
     "same"),
    ("a namespace alias and a using-declaration, which may repeat",
     "namespace { namespace fs = std::filesystem; using engine::Vector3; }",
     "namespace { namespace fs = std::filesystem; using engine::Vector3; }",
     "same"),
    ("template parameters",
     "namespace { template <typename T, int N> T Twice(T v) { return v; } }",
     "namespace { template <typename T, int N> T Thrice(T v) { return v; } }",
     "same"),
    ("a function's own static",
     "void Tick() { static int frames = 0; ++frames; }",
     "void Tock() { static int frames = 0; ++frames; }",
     "same"),
    ("a name only in a comment or a text",
     "namespace { int List() { return 0; } }",
     '// List() is elsewhere\nconst char* t = "namespace { int List() { return 1; } }";\nint x = R"(List())" [0];',
     "same"),
    ("the chrono literals",
     "int a;",
     "using namespace std::chrono_literals;\nint b;",
     "same"),
]


def batches(*sources, size=8):
    out = subprocess.run([sys.executable, SCRIPT, str(size), *sources], capture_output=True, text=True, check=True)
    return [line.split("\t") for line in out.stdout.splitlines()]


class UnityBatchesTest(unittest.TestCase):
    def test_cases(self):
        for what, first, second, where in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as d:
                a, b = os.path.join(d, "A.cpp"), os.path.join(d, "B.cpp")
                for path, text in ((a, first), (b, second)):
                    with open(path, "w") as f:
                        f.write(text + "\n")
                expected = {"same": "0", "next": "1", "alone": "alone"}[where]
                self.assertEqual(batches(a, b, os.path.join(d, "A.h")), [["0", a], [expected, b]])

    def test_a_later_source_fills_an_earlier_batch_and_no_batch_passes_its_size(self):
        with tempfile.TemporaryDirectory() as d:
            paths = []
            for i, name in enumerate(["List", "List", "Other", "Third", "Fourth"]):
                paths.append(os.path.join(d, f"S{i}.cpp"))
                with open(paths[-1], "w") as f:
                    f.write(f"namespace {{ int {name}() {{ return {i}; }} }}\n")
            got = [batch for batch, _ in batches(*paths, size=2)]
            self.assertEqual(got, ["0", "1", "0", "1", "2"])

    def test_a_missing_source_compiles_alone_and_says_why(self):
        with tempfile.TemporaryDirectory() as d:
            gone = os.path.join(d, "Gone.cpp")
            run = subprocess.run([sys.executable, SCRIPT, "8", gone], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0)
            self.assertEqual(run.stdout.splitlines(), ["alone\t" + gone])
            self.assertIn("Gone.cpp", run.stderr)


if __name__ == "__main__":
    unittest.main()
