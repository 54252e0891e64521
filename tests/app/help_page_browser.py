#!/usr/bin/python3
# Opens the help page in headless Chromium: help_page_browser.py PAGE SCREENSHOT
# Checks its title, that every entry of its contents leads to a section of the page and that the
# text is laid out within the window's width, then saves a screenshot. Exits 1 with the reason.
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "merrowbind" / "views"))
from page_browser import browser, png_is_blank  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402


def fail(reason):
    print(reason)
    sys.exit(1)


page = pathlib.Path(sys.argv[1]).resolve()
screenshot = pathlib.Path(sys.argv[2])
driver = browser()
try:
    driver.get(page.as_uri())
    if driver.title != "Quiddex Help":
        fail("the title is %r" % driver.title)
    for link in driver.find_elements(By.CSS_SELECTOR, "nav a"):
        target = link.get_attribute("hash")[1:]
        if not driver.find_elements(By.ID, target):
            fail("the contents entry %r leads nowhere" % link.text)
    if driver.execute_script("return document.documentElement.scrollWidth > window.innerWidth"):
        fail("the text runs wider than the window")
    screenshot.parent.mkdir(parents=True, exist_ok=True)
    driver.save_screenshot(str(screenshot))
    if png_is_blank(screenshot.read_bytes()):
        fail("the screenshot is blank")
    print("ok")
finally:
    driver.quit()
