#!/usr/bin/env python3
"""The forbidden-API check fails on a planted QThreadPool, QPromise, waitForDone,
QFuture then()/unwrap(), a thread by any spelling or header, or a shell command,
outside Platform/Foundation and passes on the same code
inside it, in comments, in strings and in the listed exceptions."""

import os
import subprocess
import sys
import tempfile
import unittest

from guard_harness import SOURCE_ROOT, write_tree, run_script

CHECK = os.path.join(SOURCE_ROOT, "scripts", "check-forbidden-apis.py")


def run_check(*roots):
    return run_script(CHECK, *roots)


# Every case: the file, its text, whether the check accepts it.
CASES = [
    ("Core/Store/Audio/Store.h", "#include <QThreadPool>\n", False),
    ("Core/Store/Audio/Store.cpp", "void f() { QThreadPool pool; pool.start([] {}); }\n", False),
    ("Export/Exporter.cpp", "auto p = std::make_shared<QPromise<int>>();\n", False),
    ("App/Launch/Loader.cpp", "Loader::~Loader() { m_pool.waitForDone(); }\n", False),
    ("Platform/Media/Kernel.cpp", "QThreadPool& pool = WorkPools::compute();\n", False),
    ("Platform/Foundation/WorkPools.cpp", "QThreadPool pool; pool.waitForDone();\n", True),
    ("Platform/Foundation/JobRegistry.h", "auto p = std::make_shared<QPromise<int>>();\n", True),
    ("Media/Viewer/ViewerPlayer.cpp", "QThreadPool m_pool;\n", True),
    ("Core/Store/Notes.h", "// never a QThreadPool of its own; no waitForDone\n", True),
    ("Core/Store/Notes.cpp", "/* QPromise\n   QThreadPool */ int x = 0;\n", True),
    ("Core/Store/Text.cpp", 'const char* s = "QThreadPool";\n', True),
    ("Core/Store/Names.cpp", "int myQThreadPoolCount = 0; void waitForDoneSoon();\n", True),
    ("App/Editor/Handler.cpp", "job.future().then(this, [this](int v) { take(v); });\n", False),
    ("AI/Agent/Chain.cpp", "return part\n    .then(QtFuture::Launch::Sync, [](int v) { return v; });\n", False),
    ("Panels/Draft.cpp", "return next.unwrap();\n", False),
    ("App/Editor/Safe.cpp", "FutureThen::on(job.future(), this, [](int) {}); // not .then(\n", True),
    ("Platform/Foundation/FutureThen.h", "// stands for future.then(...)\nint thenCount = 0;\n", True),
    ("Core/Store/Audio/Meter.cpp", "std::thread worker([this] { measure(); });\nworker.detach();\n", False),
    ("Export/Batch.cpp", "std::vector<std::jthread> workers;\n", False),
    ("AI/Agent/Plan.cpp", "auto f = std::async(std::launch::async, [] { return plan(); });\n", False),
    ("Views/Panels/Scan.cpp", "auto* t = QThread::create([] { scan(); }); t->start();\n", False),
    ("Media/Import.cpp", "m_thread = new QThread(this);\n", False),
    ("Media/Import.cpp", "auto* t = new QThread;\n", False),
    ("Core/Store/Ids.cpp", "const auto id = std::this_thread::get_id(); std::thread::id none;\n", True),
    ("Core/Store/Cores.cpp", "const unsigned n = std::thread::hardware_concurrency();\n", True),
    ("Core/Store/Threads.cpp", "if (QThread::currentThread() == thread()) {}\nQThread* t = nullptr;\n", True),
    ("Platform/Foundation/FutureThen.cpp", "continuationThread = new QThread;\n", True),
    ("Platform/Net/HttpClient.cpp", "m_streamThread = new QThread(this);\n", True),
    ("Core/Store/Notes.cpp", "// never a std::thread nor std::async of its own\n", True),
    ("Views/Panels/Scan.cpp", "auto f = QtConcurrent::run([] { return scan(); });\n", False),
    ("Views/Panels/Scan.cpp", "#include <QtConcurrent>\n", False),
    ("Core/Store/Worker.h", "class Worker : public QThread {\n    void run() override;\n};\n", False),
    ("Core/Store/Worker.h", "class Worker final : QThread { };\n", False),
    ("Media/Import.cpp", "pthread_t t; pthread_create(&t, nullptr, &work, this);\n", False),
    ("Media/Import.h", "class Import {\n    QThread m_worker;\n};\n", False),
    ("Media/Import.cpp", "auto t = std::make_unique<QThread>();\n", False),
    ("Core/Store/Threads.cpp", "void f(QThread* t); QThread *other = QThread::currentThread();\n", True),
    ("Core/Store/Threads.cpp", "obj->moveToThread(QThread::currentThread());\n", True),
    ("Core/Store/Threads.cpp", "if (thread() != QThread::currentThread()) return;\n", True),
    ("Platform/Foundation/Pool.cpp", "class Runner : public QThread { };\npthread_create(&t, 0, f, 0);\n", True),
    # A thread named without its namespace, and the headers that start threads.
    ("Core/Store/Audio/Meter.cpp", "using namespace std;\nvoid f() { thread worker([] { measure(); }); }\n", False),
    ("Core/Store/Audio/Meter.cpp", "using std::jthread;\nvoid f() { jthread worker([] { measure(); }); }\n", False),
    ("AI/Agent/Plan.cpp", "using namespace std;\nauto f = async(launch::async, [] { return plan(); });\n", False),
    ("Core/Store/Audio/Meter.cpp", "#include <thread>\n", False),
    ("Export/Batch.cpp", "#include <future>\n", False),
    ("Media/Import.cpp", "#include <pthread.h>\n", False),
    ("Platform/Foundation/Pool.cpp", "#include <thread>\n", True),
    ("Core/Store/Audio/Meter.cpp", "using namespace std;\nvoid f(const QThread* thread) { int threads = 2; }\n", True),
    # A shell command, or a program started by hand.
    ("Export/Share.cpp", "std::system(\"xdg-open out.mov\");\n", False),
    ("Export/Share.cpp", "using namespace std;\nint r = system(command.c_str());\n", False),
    ("Export/Share.cpp", "FILE* p = ::popen(\"ls\", \"r\");\n", False),
    ("Export/Share.cpp", "execvp(argv[0], argv);\n", False),
    ("Export/Share.cpp", "#include <spawn.h>\n", False),
    ("Core/Style/Systems.cpp", "const auto& d = ORYNDesignSystems::system(id); QRandomGenerator::system();\n", True),
    ("Core/Style/Systems.h", "static const Def& system(SystemId id);\n", True),
    ("Core/Store/Fork.cpp", "const auto made = fork(timeline, checkpoint);\n", True),
]


class ForbiddenApiCheck(unittest.TestCase):
    def test_each_case_alone(self):
        for rel, text, accepted in CASES:
            with self.subTest(file=rel), tempfile.TemporaryDirectory() as root:
                write_tree(root, {rel: text})
                result = run_check(root)
                self.assertEqual(result.returncode, 0 if accepted else 1, result.stdout + result.stderr)
                if not accepted:
                    self.assertIn(rel + ":", result.stdout)

    def test_a_planted_pool_fails_a_clean_tree_with_its_line(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"Core/Store/Clean.cpp": "int x = 0;\n"})
            self.assertEqual(run_check(root).returncode, 0)
            write_tree(root, {"Core/Store/Planted.cpp": "int x = 0;\n\nQThreadPool pool;\n"})
            result = run_check(root)
            self.assertEqual(result.returncode, 1)
            self.assertIn("Core/Store/Planted.cpp:3: uses QThreadPool", result.stdout)

    def test_the_repository_passes(self):
        result = subprocess.run([sys.executable, CHECK, "src", "bench"], cwd=SOURCE_ROOT, capture_output=True,
                                text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_missing_folder_is_an_error(self):
        self.assertEqual(run_check(os.path.join(SOURCE_ROOT, "no-such-folder")).returncode, 2)


if __name__ == "__main__":
    unittest.main()
