#!/usr/bin/python3
# Opens a rendered data export view in headless Chromium and works it as a user does.
#   data_view_browser.py view PAGE TEXTS_JSON [SCREENSHOT]
#     No injected script runs (no alert, window.qdxInjected unset) and every text of TEXTS_JSON
#     shows as text; in every section the level buttons open the folders to their level (the rows
#     one level deeper show), a folder's
#     icon cell folds its subtree, and each header cell folds its own level-1 rows alone.
#   data_view_browser.py deep PAGE XML
#     The first section's names (of its first and last row) and level buttons lie inside the
#     window's width, its rows are indented by level, and the document's copy, carried in parts,
#     reads back as XML.
#   data_view_browser.py edit PAGE DOWNLOADS ROW_TEXT FIELD VALUE
#     Double-clicks the FIELD cell of the file row showing ROW_TEXT, checks the edit page shows the
#     cell's value, submits VALUE and sees it in the cell; a value with a TAB is refused with a
#     message; Save Data downloads the document (its path is printed after "saved "); a row that no
#     longer matches its element is refused with a message and its edit is not saved.
# Exits 1 with the reason.
import json
import pathlib
import sys
import time

from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from page_browser import browser, png_is_blank


def fail(reason):
    print(reason)
    sys.exit(1)


def visible(element):
    return element.value_of_css_property("display") != "none" and element.is_displayed()


def level(row):
    return int(row.get_attribute("level"))


def expect_no_alert(driver, when):
    try:
        fail("an alert showed %s: %s" % (when, driver.switch_to.alert.text))
    except NoAlertPresentException:
        pass


def take_alert(driver, when):
    for _ in range(50):
        try:
            alert = driver.switch_to.alert
            text = alert.text
            alert.accept()
            return text
        except NoAlertPresentException:
            time.sleep(0.1)
    fail("no message showed " + when)


def data_rows(section):
    return section.find_elements(By.CSS_SELECTOR, "tr[ft]")


def check_levels(section):
    rows = data_rows(section)
    buttons = section.find_elements(By.CSS_SELECTOR, "input[name='butLvl']")
    if not rows or not buttons:
        fail("a section without rows or level buttons")
    for button in buttons:
        shown = int(button.get_attribute("value")) - 1
        button.click()
        wrong = [r.text for r in rows if visible(r) != (level(r) <= shown + 1)]
        if wrong:
            fail("level button %s shows the wrong rows: %r" % (button.get_attribute("value"), wrong))
    buttons[-1].click()


def check_folder_fold(section):
    rows = data_rows(section)
    for i, row in enumerate(rows):
        below = []
        for other in rows[i + 1:]:
            if level(other) <= level(row):
                break
            below.append(other)
        if row.get_attribute("ft") == "0" and level(row) > 0 and below:
            row.find_element(By.TAG_NAME, "td").click()
            if any(visible(r) for r in below) or not visible(row):
                fail("a folder's icon cell did not fold its subtree")
            row.find_element(By.TAG_NAME, "td").click()
            if not all(visible(r) for r in below):
                fail("a folder's icon cell did not show its subtree again")
            return
    fail("no folder with a subtree to fold")


def header_parts(section):
    # Each header cell with the level-1 rows below it, up to the next header.
    parts = {}
    current = None
    for row in section.find_elements(By.XPATH, "./tbody/tr"):
        if row.get_attribute("level") == "0":
            current = row.find_element(By.TAG_NAME, "td")
            parts[current.get_attribute("id")] = (current, [])
        elif row.get_attribute("level") == "1" and current is not None:
            parts[current.get_attribute("id")][1].append(row)
    return parts


def icon_folded(header):
    return header.find_element(By.TAG_NAME, "img").get_attribute("src").endswith("/exp.gif")


def check_section_fold(section):
    # Each header folds its own rows alone; the other part stays shown and each icon tells its
    # own part's state.
    parts = header_parts(section)
    if "InF1" not in parts or not parts["InF1"][1]:
        fail("a section without its results part")
    for name, (header, rows) in parts.items():
        others = [(h, r) for n, (h, r) in parts.items() if n != name]
        header.click()
        if any(visible(r) for r in rows) or not icon_folded(header):
            fail("the %s header did not fold its rows or its icon shows them" % name)
        if name == "InF1" and any(visible(r) for r in data_rows(section)):
            fail("the results header left data rows shown")
        for other, other_rows in others:
            if not all(visible(r) for r in other_rows) or icon_folded(other):
                fail("the %s header folded the %s part too" % (name, other.get_attribute("id")))
        header.click()
        if not all(visible(r) for r in rows) or icon_folded(header):
            fail("the %s header did not show its rows again" % name)


def deep(driver, page, xml):
    # A tree deep enough to have many level buttons: the names and the buttons stay inside the
    # window, and the deepest rows are still indented below their parents. Its document is large
    # enough for the page to carry it in parts, which the scripts put together again.
    driver.get(page.as_uri())
    parts = driver.execute_script("return document.querySelectorAll('script.qdxDocumentPart').length")
    if parts < 1 or driver.execute_script("return qdxDocumentText()") != pathlib.Path(xml).read_text(encoding="utf-8"):
        fail("the document's copy in %d further parts does not read back as the document" % parts)
    width = driver.execute_script("return document.documentElement.clientWidth")
    section = driver.find_element(By.CSS_SELECTOR, "table[ins]")
    buttons = section.find_elements(By.CSS_SELECTOR, "input[name='butLvl']")
    rows = data_rows(section)
    names = [row.find_element(By.CSS_SELECTOR, "td[name='fld1']") for row in (rows[0], rows[-1])]
    boxes = [driver.execute_script("var r = arguments[0].getBoundingClientRect(); return [r.left, r.right];", e)
             for e in names + buttons]
    outside = [box for box in boxes if box[0] < 0 or box[1] > width]
    if outside:
        fail("%d of %d names and level buttons lie outside the window's %d pixels: %r"
             % (len(outside), len(boxes), width, outside[:3]))
    indents = [driver.execute_script("return parseFloat(getComputedStyle(arguments[0].cells[0]).paddingLeft)", r)
               for r in (rows[0], rows[1], rows[-1])]
    if not indents[0] < indents[1] < indents[2]:
        fail("the rows are not indented by level: %r" % indents)
    print("ok %d buttons" % len(buttons))


def view(driver, page, texts_file, screenshot):
    texts = json.loads(pathlib.Path(texts_file).read_text(encoding="utf-8"))
    driver.get(page.as_uri())
    expect_no_alert(driver, "on load")
    if driver.execute_script("return window.qdxInjected") is not None:
        fail("an injected handler ran")
    if driver.execute_script("return typeof fnGetTagsExport") != "function":
        fail("the companion scripts did not load")
    body = driver.find_element(By.TAG_NAME, "body").text
    for text in texts:
        if text not in body:
            fail("%r does not show as text" % text)
    sections = driver.find_elements(By.CSS_SELECTOR, "table[ins]")
    for section in sections:
        check_levels(section)
        check_folder_fold(section)
        check_section_fold(section)
    expect_no_alert(driver, "after the clicks")
    if screenshot:
        pathlib.Path(screenshot).parent.mkdir(parents=True, exist_ok=True)
        driver.save_screenshot(screenshot)
        if png_is_blank(pathlib.Path(screenshot).read_bytes()):
            fail("the screenshot is blank")
    print("ok %d sections" % len(sections))


def edit_cell(driver, row_text, field):
    for row in driver.find_elements(By.CSS_SELECTOR, "tr[ft='1']"):
        if row_text in row.text:
            return row, row.find_element(By.CSS_SELECTOR, "td[in='%s']" % field)
    fail("no file row shows %r" % row_text)


def submit_in_edit_page(driver, cell, value, typed=True):
    main = driver.current_window_handle
    before = set(driver.window_handles)
    ActionChains(driver).double_click(cell).perform()
    for _ in range(50):
        opened = set(driver.window_handles) - before
        if opened:
            break
        time.sleep(0.1)
    else:
        fail("the edit page did not open")
    driver.switch_to.window(opened.pop())
    text = driver.find_element(By.NAME, "text1")
    shown = text.get_attribute("value")
    if typed:
        text.clear()
        text.send_keys(value)
        driver.find_element(By.NAME, "but1").click()
    else:
        # A refusal's message in the view must not hold up this window's click.
        driver.execute_script("document.f1.text1.value = arguments[0];"
                              "setTimeout(function () { document.f1.but1.click(); }, 0)", value)
    driver.switch_to.window(main)
    return shown


def wait_for_file(folder, name, wait=10):
    path = pathlib.Path(folder) / name
    for _ in range(wait * 10):
        if path.exists() and not list(pathlib.Path(folder).glob("*.crdownload")):
            return path
        time.sleep(0.1)
    fail("nothing was downloaded as " + name)


def edit(driver, page, downloads, row_text, field, value):
    driver.get(page.as_uri())
    row, cell = edit_cell(driver, row_text, field)
    old = cell.text.strip()
    shown = submit_in_edit_page(driver, cell, value)
    if shown != old:
        fail("the edit page showed %r for the cell's %r" % (shown, old))
    time.sleep(0.3)
    if cell.text.strip() != value:
        fail("the cell shows %r after the edit" % cell.text)
    submit_in_edit_page(driver, cell, "a\tb", typed=False)
    refusal = take_alert(driver, "for a value with a TAB")
    if "TAB" not in refusal or cell.text.strip() != value:
        fail("a value with a TAB was not refused: %r, cell %r" % (refusal, cell.text))
    name = driver.execute_script("return qdxXmlFileName")
    driver.find_element(By.NAME, "Save").click()
    expect_no_alert(driver, "on saving")
    saved = wait_for_file(downloads, name)
    print("saved", saved)
    # The second save is caught before it downloads (a browser asks before a second download).
    driver.execute_script("arguments[0].setAttribute('level', '7');"
                          "window.qdxOfferDownload = function (text) { window.qdxSavedText = text; }", row)
    driver.find_element(By.NAME, "Save").click()
    mismatch = take_alert(driver, "for a row that no longer matches its element")
    if "does not match" not in mismatch:
        fail("the mismatch message was %r" % mismatch)
    second = driver.execute_script("return window.qdxSavedText")
    if second is None or 'ED="1"' in second or value in second:
        fail("the refused edit was saved")
    print("ok")


def main():
    mode, page = sys.argv[1], pathlib.Path(sys.argv[2]).resolve()
    driver = browser(sys.argv[3] if mode == "edit" else None)
    try:
        if mode == "view":
            view(driver, page, sys.argv[3], sys.argv[4] if len(sys.argv) > 4 else None)
        elif mode == "deep":
            deep(driver, page, sys.argv[3])
        else:
            edit(driver, page, sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6])
    finally:
        driver.quit()


main()
