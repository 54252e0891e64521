#!/usr/bin/python3
# Opens a folder view page in headless Chromium and checks what a user sees and does:
#   folder_view_browser.py PAGE NAMES_JSON [SCREENSHOT]
# NAMES_JSON lists the tree's cell texts in row order. Checks: every row's cell text equals its
# raw name; no injected script ran (window.qdxInjected stays unset, no alert); the companion
# scripts loaded (rows are indented by level); clicking the first sub-folder with a sub-folder of
# its own hides its subtree and swaps its images, and with that sub-folder collapsed first,
# showing the parent again keeps the sub-folder's subtree hidden. Exits 1 with the reason.
import json
import pathlib
import sys

from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.common.by import By

from page_browser import browser, png_is_blank


def fail(reason):
    print(reason)
    sys.exit(1)


def tree_rows(driver):
    rows = driver.find_elements(By.CSS_SELECTOR, "tr[level]")
    return [r for r in rows if int(r.get_attribute("level")) >= 0]


def visible(row):
    return row.value_of_css_property("display") != "none"


def level(row):
    return int(row.get_attribute("level"))


def subtree(rows, index):
    out = []
    for row in rows[index + 1:]:
        if level(row) <= level(rows[index]):
            break
        out.append(row)
    return out


def is_folder(row):
    return row.get_attribute("id") in ("HFld", "OFld")


def main():
    page = pathlib.Path(sys.argv[1]).resolve()
    names = json.loads(pathlib.Path(sys.argv[2]).read_text(encoding="utf-8"))
    driver = browser()
    try:
        driver.get(page.as_uri())
        try:
            alert = driver.switch_to.alert
            fail("an injected script ran: alert " + alert.text)
        except NoAlertPresentException:
            pass
        if driver.execute_script("return window.qdxInjected") is not None:
            fail("an injected handler ran")
        if driver.execute_script("return typeof fnGetTags") != "function":
            fail("the companion scripts did not load")
        rows = tree_rows(driver)
        texts = [r.find_element(By.TAG_NAME, "td").text.strip() for r in rows]
        if texts != names:
            fail("row texts %r, expected %r" % (texts, names))
        for row in rows:
            padding = row.find_element(By.TAG_NAME, "td").value_of_css_property("padding-left")
            if padding != "%dpx" % (level(row) * 20):
                fail("row %r at level %d is indented %s" % (row.text, level(row), padding))

        parent = next(i for i, r in enumerate(rows) if level(r) > 0 and is_folder(r)
                      and any(is_folder(s) for s in subtree(rows, i)))
        child = next(i for i in range(parent + 1, len(rows)) if is_folder(rows[i]))
        cell = lambda i: rows[i].find_element(By.TAG_NAME, "td")
        cell(parent).click()
        if any(visible(r) for r in subtree(rows, parent)):
            fail("collapsing a folder left rows of its subtree shown")
        images = [i.get_attribute("src").rsplit("/", 1)[-1] for i in cell(parent).find_elements(By.TAG_NAME, "img")]
        if images != ["exp.gif", "CF.gif"]:
            fail("a collapsed folder shows %r" % images)
        cell(parent).click()
        if not all(visible(r) for r in subtree(rows, parent)):
            fail("expanding a folder left rows hidden")
        cell(child).click()
        cell(parent).click()
        cell(parent).click()
        if not visible(rows[child]) or any(visible(r) for r in subtree(rows, child)):
            fail("showing a folder again opened its collapsed sub-folder")
        if len(sys.argv) > 3:
            pathlib.Path(sys.argv[3]).parent.mkdir(parents=True, exist_ok=True)
            driver.save_screenshot(sys.argv[3])
            if png_is_blank(pathlib.Path(sys.argv[3]).read_bytes()):
                fail("the screenshot is blank")
        print("ok")
    finally:
        driver.quit()


main()
