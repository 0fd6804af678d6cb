// Placement, click routing and the component layer of the main window.
#include "FormFixture.h"

#include "core/Placement.h"

using testing_support::FormTest;

TEST_F(FormTest, BuildsAtDesignState) {
    EXPECT_TRUE(form->New->enabled());
    EXPECT_EQ(form->Panel[20]->size(), QSize(135, 120));
    EXPECT_EQ(form->Panel[1]->size(), QSize(25, 25));
}
