#pragma once

#include "App/AppFixture.h"
#include "App/ORYNApp.h"

#include <memory>

namespace oryn::test {

/// The application over a catalog that holds one project, "Harbour", selected.
class OneProjectAppTest : public AppTest {
public:
    std::unique_ptr<ORYNApp> app;

    void SetUp() override
    {
        AppTest::SetUp();
        newProject(QStringLiteral("Harbour"));
        app = make();
    }
};

} // namespace oryn::test
