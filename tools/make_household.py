#!/usr/bin/env python3
"""Writes samples/household.toml: a year of a household's books.

The chart of accounts, payees and payors are written out by hand below;
the year's transactions are made by this script from a fixed seed, so the
sample is the same every time it is written:

    python3 tools/make_household.py > samples/household.toml
"""

import random

rng = random.Random(1986)
YEAR = 1986
DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]

HEADER = '''# The demo books: a year (January to December 1986) of a household's
# books. Made by tools/make_household.py; see tools/README.md for the format.
# The diskette gets the standard help pages (tallywick-disk create).

owner = "PAT & ROBIN HENDERSON"
first_month = 1
year = 1986
active_month = 12
last_used = 1986-12-31

[capacity]
transactions = 10000
distributions = 8000
memos = 1500
batches = 1016
payees = 999
accounts = 255

[classes]
assets = "ASSETS"
liabilities = "LIABILITIES"
income = "INCOME"
expenses = "EXPENSES"

[equity]
name = "OWNERS EQUITY"
number = 19998
start = 0.00

# --- Chart of accounts ------------------------------------------------------

# Asset numbers follow the master menu's account kinds: cash 101, checking
# 102, money market and savings 120-130, escrow 170, receivables 180,
# marketable investments 200-299, retirement 400-499.

[[group]]
number = 100
name = "CASH & BANK ACCOUNTS"
[[category]]
number = 101
name = "Cash on Hand"
[[category]]
number = 102
name = "Checking Accounts"
[[category]]
number = 120
name = "Savings Accounts"
[[category]]
number = 130
name = "Certificates of Deposit"
[[category]]
number = 170
name = "Escrow Accounts"
[[category]]
number = 180
name = "Accounts Receivable"

[[group]]
number = 200
name = "MARKETABLE INVESTMENTS"
[[category]]
number = 201
name = "Stocks"
[[category]]
number = 202
name = "Stocks Sold"
tax = 127

[[group]]
number = 400
name = "RETIREMENT ACCOUNTS"
[[category]]
number = 401
name = "Retirement Accounts"
tax = 34

[[group]]
number = 800
name = "PROPERTY"
[[category]]
number = 801
name = "Home"
[[category]]
number = 802
name = "Vehicles"

# Liabilities: a credit card 10101, payables 10110.

[[group]]
number = 10100
name = "CURRENT LIABILITIES"
[[category]]
number = 10101
name = "Credit Cards"
[[category]]
number = 10110
name = "Accounts Payable"

[[group]]
number = 10500
name = "LONG-TERM LIABILITIES"
[[category]]
number = 10501
name = "Mortgage"
[[category]]
number = 10502
name = "Car Loan"

[[group]]
number = 20100
name = "EARNED INCOME"
[[category]]
number = 20101
name = "Salaries & Wages"
tax = 1

[[group]]
number = 20500
name = "INVESTMENT INCOME"
[[category]]
number = 20501
name = "Interest"
tax = 91
[[category]]
number = 20502
name = "Dividends"
tax = 95
[[category]]
number = 20503
name = "Capital Gains"
tax = 15

[[group]]
number = 20800
name = "OTHER INCOME"
[[category]]
number = 20801
name = "Tax Refunds"
tax = 5
[[category]]
number = 20802
name = "Gifts Received"

[[group]]
number = 30100
name = "HOUSING"
[[category]]
number = 30101
name = "Mortgage Interest"
tax = 61
[[category]]
number = 30102
name = "Property Taxes"
tax = 55
[[category]]
number = 30103
name = "Utilities"
[[category]]
number = 30104
name = "Repairs & Maintenance"

[[group]]
number = 30200
name = "LIVING EXPENSES"
[[category]]
number = 30201
name = "Food"
[[category]]
number = 30202
name = "Clothing"
[[category]]
number = 30203
name = "Recreation"

[[group]]
number = 30300
name = "TRANSPORTATION"
[[category]]
number = 30301
name = "Fuel"
[[category]]
number = 30302
name = "Insurance & Repairs"
[[category]]
number = 30303
name = "Car Loan Interest"
tax = 64

[[group]]
number = 30400
name = "HEALTH"
[[category]]
number = 30401
name = "Medical & Dental"
tax = 52

[[group]]
number = 30500
name = "TAXES"
[[category]]
number = 30501
name = "Federal Income Tax"
tax = 47
[[category]]
number = 30502
name = "State Income Tax"
tax = 54
[[category]]
number = 30503
name = "Social Security Tax"

[[group]]
number = 30600
name = "GIVING"
[[category]]
number = 30601
name = "Contributions"
tax = 68

[[group]]
number = 30700
name = "FINANCIAL"
[[category]]
number = 30701
name = "Credit Card Interest"
tax = 63
[[category]]
number = 30702
name = "Bank Charges"
[[category]]
number = 30703
name = "Tax Preparation"
tax = 74

[[account]]
name = "CASH ON HAND"
category = 101
start = 120.00

[[account]]
name = "FIRST NATIONAL CHECKING"
category = 102
kind = "Bank Accounts"
start = 3215.40
detail = { text = "ACCT 0042-1187", word1 = 1040, date2 = 1985-12-31, amount1 = 3215.40 }

[[account]]
name = "FIRST NATIONAL SAVINGS"
category = 120
kind = "Bank Accounts"
start = 8500.00
detail = { text = "ACCT 0042-5530", rate1 = 5.25, amount1 = 8500.00 }

[[account]]
name = "CD - FIRST NATIONAL"
category = 130
kind = "Certificate of Deposit"
start = 5000.00
detail = { text = "CD 88-4410", amount1 = 5000.00, date3 = 1985-07-01, date4 = 1987-07-01, rate2 = 24, amount2 = 5000.00, rate1 = 7.75 }

[[account]]
name = "MORTGAGE ESCROW"
category = 170
kind = "Other Current Assets"
start = 850.00
detail = { text = "TAXES & INSURANCE", amount1 = 850.00, date3 = 1985-12-31 }

[[account]]
name = "LOAN TO JAMIE HENDERSON"
category = 180
kind = "Accounts Receivable"
start = 600.00
detail = { text = "TUITION LOAN", amount1 = 600.00, date3 = 1985-09-01, amount3 = 50.00 }

[[account]]
name = "ACME CORP SHARES"
category = 201
kind = "Common Stocks"
start = 6250.00
detail = { text = "ACME", amount1 = 5000.00, rate2 = 100, rate1 = 62.5, date3 = 1984-06-15, date2 = 1986-12-31 }

[[account]]
name = "XYZ CORP SHARES"
category = 202
tax = 127
kind = "Sold Asset"
start = 1800.00
detail = { text = "XYZ", amount1 = 1800.00, amount2 = 2450.00, rate2 = 50, rate1 = 49.0, date3 = 1983-03-10, date4 = 1986-06-20 }

[[account]]
name = "IRA - PAT"
category = 401
tax = 34
kind = "IRA/Keogh/Retire Plan"
start = 4000.00
detail = { text = "IRA 77-1022", amount1 = 4000.00, amount2 = 2000.00, date3 = 1982-04-01 }

[[account]]
name = "HOME - 12 ELM STREET"
category = 801
kind = "Personal Property"
start = 95000.00
detail = { text = "12 ELM STREET", amount1 = 82000.00, date3 = 1981-05-01 }

[[account]]
name = "1984 SEDAN"
category = 802
kind = "Personal Property"
start = 7500.00
detail = { text = "LIC 4KX-229", amount1 = 10400.00, date3 = 1984-03-20 }

# A liability's detail amounts are stored debit-positive, as its balances.
[[account]]
name = "VISA CARD"
category = 10101
kind = "Credit Cards"
start = 640.00
detail = { text = "4417 0099 1234", amount3 = -3000.00, rate1 = 18.5, date3 = 1983-09-01 }

[[account]]
name = "DR. LOPEZ - DENTAL BILL"
category = 10110
kind = "Accounts Payable"
start = 180.00
detail = { text = "PATIENT 2231", amount1 = -180.00, date3 = 1985-12-12, date4 = 1987-03-31, amount3 = -30.00 }

[[account]]
name = "MORTGAGE - HOME SAVINGS"
category = 10501
kind = "Long Term Loans"
start = 61250.00
detail = { text = "LOAN 55-10872", amount1 = -70000.00, amount3 = -725.00, rate1 = 11.25, date3 = 1981-05-01, date4 = 2011-05-01 }

[[account]]
name = "CAR LOAN - MOTOR CREDIT"
category = 10502
kind = "Long Term Loans"
start = 4800.00
detail = { text = "MC-889120", amount1 = -8400.00, amount3 = -230.00, rate1 = 12.9, date3 = 1984-03-20, date4 = 1988-03-20 }

[[account]]
name = "SALARY - PAT"
category = 20101
tax = 1
budget = 2900.00

[[account]]
name = "SALARY - ROBIN"
category = 20101
tax = 1
budget = 1850.00

[[account]]
name = "INTEREST INCOME"
category = 20501
tax = 91
budget = 38.00

[[account]]
name = "DIVIDENDS"
category = 20502
tax = 95
budget = [0, 0, 60.00, 0, 0, 60.00, 0, 0, 60.00, 0, 0, 60.00]

[[account]]
name = "CAPITAL GAINS"
category = 20503
tax = 15

[[account]]
name = "STATE TAX REFUND"
category = 20801
tax = 5

[[account]]
name = "GIFTS RECEIVED"
category = 20802

[[account]]
name = "MORTGAGE INTEREST"
category = 30101
tax = 61
budget = 570.00

[[account]]
name = "PROPERTY TAXES"
category = 30102
tax = 55
budget = [0, 0, 0, 640.00, 0, 0, 0, 0, 0, 640.00, 0, 0]

[[account]]
name = "UTILITIES"
category = 30103
budget = 145.00

[[account]]
name = "HOME REPAIRS"
category = 30104
budget = 60.00

[[account]]
name = "GROCERIES"
category = 30201
budget = 420.00

[[account]]
name = "DINING OUT"
category = 30201
budget = 80.00

[[account]]
name = "CLOTHING"
category = 30202
budget = 90.00

[[account]]
name = "ENTERTAINMENT"
category = 30203
budget = 70.00

[[account]]
name = "FUEL"
category = 30301
budget = 85.00

[[account]]
name = "AUTO INSURANCE & REPAIR"
category = 30302
budget = 75.00

[[account]]
name = "CAR LOAN INTEREST"
category = 30303
tax = 64
budget = 45.00

[[account]]
name = "MEDICAL & DENTAL"
category = 30401
tax = 52
budget = 60.00

[[account]]
name = "FEDERAL INCOME TAX"
category = 30501
tax = 47
budget = 640.00

[[account]]
name = "STATE INCOME TAX"
category = 30502
tax = 54
budget = 195.00

[[account]]
name = "SOCIAL SECURITY TAX"
category = 30503
budget = 340.00

[[account]]
name = "CONTRIBUTIONS"
category = 30601
tax = 68
budget = 75.00

[[account]]
name = "CARD INTEREST"
category = 30701
tax = 63
budget = 10.00

[[account]]
name = "BANK CHARGES"
category = 30702
budget = 5.00

[[account]]
name = "TAX PREPARATION"
category = 30703
tax = 74
budget = [0, 0, 85.00, 0, 0, 0, 0, 0, 0, 0, 0, 0]

# --- Payees and payors --------------------------------------------------------

[[payee]]
name = "HOME SAVINGS & LOAN"
for = "LOAN 55-10872"
periodic = { due = 1987-01-01, frequency = "month", every = 1, set = 1 }
entries = [
  { action = "Constant Amount", account = "MORTGAGE INTEREST", amount = 560.00 },
  { action = "Remaining Amount", account = "MORTGAGE - HOME SAVINGS" },
]

[[payee]]
name = "MOTOR CREDIT CORP"
for = "MC-889120"
periodic = { due = 1987-01-05, frequency = "month", every = 1, set = 2 }
entries = [
  { action = "Constant Amount", account = "CAR LOAN INTEREST", amount = 40.00 },
  { action = "Remaining Amount", account = "CAR LOAN - MOTOR CREDIT" },
]

[[payee]]
name = "CITY POWER & LIGHT"
for = "ACCT 31-7720"
periodic = { due = 1987-01-20, frequency = "month", every = 1, set = 3 }
entries = [
  { action = "Enter Amount", account = "UTILITIES" },
  { action = "Memo=Month" },
]

[[payee]]
name = "BELL TELEPHONE"
for = "555-0143"
periodic = { due = 1987-01-12, frequency = "month", every = 1, set = 4 }
entries = [ { action = "Enter Amount", account = "UTILITIES" }, { action = "Memo=For" } ]

[[payee]]
name = "COUNTY TAX COLLECTOR"
for = "PARCEL 118-22"
periodic = { due = 1987-04-10, frequency = "month", every = 6, set = 5 }
entries = [ { action = "Account Balance x Factor", account = "PROPERTY TAXES", factor = 0.5 }, { code = 121, text = "ST" } ]

[[payee]]
name = "STATE AUTO INSURANCE"
for = "POLICY 40-221"
periodic = { due = 1987-02-01, frequency = "month", every = 6, set = 6 }
entries = [ { action = "Constant Amount", account = "AUTO INSURANCE & REPAIR", amount = 312.00 } ]

[[payee]]
name = "VISA CARD SERVICES"
multiple = true
entries = [ { action = "Account Balance" }, { action = "Enter Memo" } ]

[[payee]]
name = "GREEN VALLEY MARKET"
entries = [ { action = "Enter Amount", account = "GROCERIES" } ]

[[payee]]
name = "CORNER GROCERY"

[[payee]]
name = "GAS-N-GO"

[[payee]]
name = "CORNER BISTRO"

[[payee]]
name = "MAIN STREET CLOTHIERS"
kind = "both"

[[payee]]
name = "CINEMA SIX"

[[payee]]
name = "VALLEY MEDICAL GROUP"
entries = [ { action = "Enter Amount", account = "MEDICAL & DENTAL" }, { action = "Enter Memo" } ]

[[payee]]
name = "DR. MARIA LOPEZ DDS"

[[payee]]
name = "FIRST CHURCH"
periodic = { due = 1987-01-05, frequency = "month", every = 1, set = 7 }
entries = [ { action = "Constant Amount", account = "CONTRIBUTIONS", amount = 50.00 } ]

[[payee]]
name = "COMMUNITY FUND"

[[payee]]
name = "ELM STREET HARDWARE"

[[payee]]
name = "TAX HELPERS INC"

[[payee]]
name = "FIRST NATIONAL BANK"
kind = "both"
entries = [ { action = "Balance x (Rate/Cycle)", account = "FIRST NATIONAL SAVINGS" } ]

[[payee]]
name = "ACME CORP"
for = "PAYROLL"
key = "acme payroll"
kind = "payor"
periodic = { due = 1987-01-15, frequency = "month", every = 1, set = 10 }
entries = [
  { action = "Constant Amount", deposit = true, account = "SALARY - PAT", amount = 2900.00 },
  { action = "Constant Amount", account = "FEDERAL INCOME TAX", amount = 410.00 },
  { action = "Enter Memo" },
]

[[payee]]
name = "ACME CORP"
for = "DIVIDENDS"
key = "acme dividends"
kind = "payor"
entries = [ { action = "Enter Amount", deposit = true, account = "DIVIDENDS" } ]

[[payee]]
name = "RIVERSIDE SCHOOL DISTRICT"
for = "PAYROLL"
kind = "payor"
periodic = { due = 1987-01-31, frequency = "EOM", set = 11 }
entries = [ { action = "Constant Amount", deposit = true, account = "SALARY - ROBIN", amount = 1850.00 } ]

[[payee]]
name = "STATE TREASURER"
kind = "payor"

[[payee]]
name = "BROKER - SMITH & CO"
kind = "both"

[[payee]]
name = "JAMIE HENDERSON"
for = "TUITION LOAN"
kind = "payor"

# --- The year's transactions ------------------------------------------------
'''


def money(cents):
    sign = "-" if cents < 0 else ""
    cents = abs(cents)
    return f"{sign}{cents // 100}.{cents % 100:02d}"


def date(month, day):
    return f"{YEAR}-{month:02d}-{min(day, DAYS[month - 1]):02d}"


def status(month, day, kind="check"):
    """Cleared, except late in the year: outstanding or to be printed."""
    if month == 12 and day >= 20:
        return "P" if kind == "check" and day >= 28 else "O"
    if kind == "card":
        return "C"
    return "E" if kind == "electronic" else "C"


def inline(d):
    parts = []
    for key, value in d.items():
        if isinstance(value, str) and key in ("amount", "date"):
            parts.append(f"{key} = {value}")
        elif isinstance(value, str):
            parts.append(f'{key} = "{value}"')
        elif isinstance(value, bool):
            parts.append(f"{key} = {'true' if value else 'false'}")
        elif isinstance(value, list):
            if value and isinstance(value[0], dict):
                parts.append(f"{key} = [ " + ", ".join(inline(v) for v in value) + " ]")
            else:
                parts.append(f"{key} = [" + ", ".join(f'"{v}"' for v in value) + "]")
        else:
            parts.append(f"{key} = {value}")
    return "{ " + ", ".join(parts) + " }"


class Books:
    def __init__(self):
        self.batches = []
        self.check = 1041
        self.card_balance = 64000  # cents owed on the card at the start
        self.card_paid = 0

    def batch(self, month, register, transactions):
        self.batches.append((month, register, transactions))

    def next_check(self):
        self.check += 1
        return self.check - 1


def make():
    b = Books()
    mortgage_principal = 6125000
    car_principal = 480000
    for m in range(1, 13):
        chk = []
        # Paychecks: gross pay split into withholdings.
        fed, state, ss = 41000, 12000, 20735
        net = 290000 - fed - state - ss
        chk.append({"date": date(m, 15), "deposit": m, "status": status(m, 15, "electronic"), "payee": "acme payroll",
                    "amount": money(net), "split": [
                        {"account": "SALARY - PAT", "amount": money(290000), "memo": "GROSS PAY"},
                        {"account": "FEDERAL INCOME TAX", "amount": money(-fed), "memo": "FEDERAL WITHHOLDING"},
                        {"account": "STATE INCOME TAX", "amount": money(-state)},
                        {"account": "SOCIAL SECURITY TAX", "amount": money(-ss), "memo": "FICA"}]})
        fed, state, ss = 23000, 7500, 13228
        net = 185000 - fed - state - ss
        chk.append({"date": date(m, 31), "deposit": True, "status": status(m, 31, "electronic"),
                    "payee": "RIVERSIDE SCHOOL DISTRICT", "amount": money(net), "split": [
                        {"account": "SALARY - ROBIN", "amount": money(185000)},
                        {"account": "FEDERAL INCOME TAX", "amount": money(-fed)},
                        {"account": "STATE INCOME TAX", "amount": money(-state)},
                        {"account": "SOCIAL SECURITY TAX", "amount": money(-ss)}]})
        # Mortgage and car loan: interest on the balance, the rest principal.
        interest = round(mortgage_principal * 0.1125 / 12)
        principal = 72500 - interest
        mortgage_principal -= principal
        chk.append({"date": date(m, 1), "check": 0, "status": status(m, 1), "payee": "HOME SAVINGS & LOAN",
                    "amount": money(72500), "memo": f"{MONTHS[m - 1].upper()} PAYMENT", "split": [
                        {"account": "MORTGAGE INTEREST", "amount": money(interest)},
                        {"account": "MORTGAGE - HOME SAVINGS", "amount": money(principal), "memo": "PRINCIPAL"}]})
        interest = round(car_principal * 0.129 / 12)
        principal = 23000 - interest
        car_principal -= principal
        chk.append({"date": date(m, 5), "check": 0, "status": status(m, 5), "payee": "MOTOR CREDIT CORP",
                    "amount": money(23000), "split": [
                        {"account": "CAR LOAN INTEREST", "amount": money(interest)},
                        {"account": "CAR LOAN - MOTOR CREDIT", "amount": money(principal)}]})
        # Utilities.
        power = rng.randint(6500, 14500) + (4000 if m in (1, 2, 7, 8, 12) else 0)
        chk.append({"date": date(m, 20), "check": 0, "status": status(m, 20), "payee": "CITY POWER & LIGHT",
                    "amount": money(power), "account": "UTILITIES", "memo": MONTHS[m - 1].upper() + " SERVICE"})
        phone = rng.randint(2400, 4800)
        chk.append({"date": date(m, 12), "check": 0, "status": status(m, 12), "payee": "BELL TELEPHONE",
                    "amount": money(phone), "account": "UTILITIES"})
        # Groceries, four times a month; one a month split with household goods.
        for week, day in enumerate((3, 10, 17, 24)):
            amount = rng.randint(7000, 13500)
            t = {"date": date(m, day), "check": 0, "status": status(m, day),
                 "payee": "GREEN VALLEY MARKET" if week % 2 == 0 else "CORNER GROCERY", "amount": money(amount)}
            if week == 1:
                household = rng.randint(1200, 3000)
                t["split"] = [{"account": "GROCERIES", "amount": money(amount - household)},
                              {"account": "HOME REPAIRS", "amount": money(household), "memo": "HOUSEHOLD GOODS"}]
            else:
                t["account"] = "GROCERIES"
            chk.append(t)
        # The card: pay last month's charges.
        if b.card_balance > 0:
            chk.append({"date": date(m, 8), "check": 0, "status": status(m, 8),
                        "payee": "VISA CARD SERVICES", "amount": money(b.card_balance), "account": "VISA CARD"})
            b.card_balance = 0
        # Savings and cash.
        chk.append({"date": date(m, 16), "charge": True, "status": status(m, 16, "electronic"),
                    "amount": money(20000), "account": "FIRST NATIONAL SAVINGS", "memo": "MONTHLY TRANSFER"})
        chk.append({"date": date(m, 2), "charge": True, "status": status(m, 2), "amount": money(10000),
                    "account": "CASH ON HAND"})
        chk.append({"date": date(m, 6), "check": 0, "status": status(m, 6), "payee": "FIRST CHURCH",
                    "amount": money(5000), "account": "CONTRIBUTIONS"})
        chk.append({"date": date(m, 28), "charge": True, "status": status(m, 28, "electronic"),
                    "payee": "FIRST NATIONAL BANK", "amount": money(450), "account": "BANK CHARGES"})
        # Now and then.
        if m in (4, 10):
            chk.append({"date": date(m, 10), "check": 0, "status": status(m, 10),
                        "payee": "COUNTY TAX COLLECTOR", "amount": money(64000), "account": "PROPERTY TAXES",
                        "memo": ["HALF-YEAR TAX", "PARCEL 118-22"]})
        if m in (2, 8):
            chk.append({"date": date(m, 1), "check": 0, "status": status(m, 1),
                        "payee": "STATE AUTO INSURANCE", "amount": money(31200), "account": "AUTO INSURANCE & REPAIR"})
        if m in (3, 6, 9, 12):
            chk.append({"date": date(m, 28), "deposit": True, "status": status(m, 28), "payee": "acme dividends",
                        "amount": money(6000), "account": "DIVIDENDS", "memo": "QUARTERLY DIVIDEND"})
        if m in (2, 5, 9, 11):
            chk.append({"date": date(m, 14), "check": 0, "status": status(m, 14),
                        "payee": "VALLEY MEDICAL GROUP" if m != 5 else "DR. MARIA LOPEZ DDS",
                        "amount": money(rng.randint(4000, 18000)), "account": "MEDICAL & DENTAL"})
        if m == 3:
            chk.append({"date": date(3, 25), "check": 0, "status": "C", "payee": "TAX HELPERS INC",
                        "amount": "85.00", "account": "TAX PREPARATION"})
        if m == 5:
            chk.append({"date": date(5, 19), "deposit": True, "status": "C", "payee": "STATE TREASURER",
                        "amount": "212.00", "account": "STATE TAX REFUND"})
        if m == 6:
            # The XYZ shares sold: the cost basis leaves the asset, the gain is income.
            chk.append({"date": date(6, 20), "deposit": 17, "status": "C", "payee": "BROKER - SMITH & CO",
                        "amount": "2450.00", "memo": "50 SH XYZ CORP", "split": [
                            {"account": "XYZ CORP SHARES", "amount": "1800.00", "memo": "COST BASIS"},
                            {"account": "CAPITAL GAINS", "amount": "650.00", "memo": "LONG-TERM GAIN"}]})
            # A spoiled check, voided.
            chk.append({"date": date(6, 22), "check": 0, "status": "V", "payee": "ELM STREET HARDWARE",
                        "amount": "0.00", "account": "HOME REPAIRS", "memo": "VOID - SPOILED"})
            chk.append({"date": date(6, 22), "check": 0, "status": "C", "payee": "ELM STREET HARDWARE",
                        "amount": "148.37", "account": "HOME REPAIRS"})
        if m in (3, 9):
            # Jamie pays back part of the tuition loan.
            chk.append({"date": date(m, 30), "deposit": True, "status": "C", "payee": "JAMIE HENDERSON",
                        "amount": "50.00", "account": "LOAN TO JAMIE HENDERSON", "memo": "LOAN REPAYMENT"})
        if m == 4:
            chk.append({"date": date(4, 15), "check": 0, "status": "C", "amount": "2000.00",
                        "account": "IRA - PAT", "memo": "IRA CONTRIBUTION 1986"})
        if m == 7:
            # Entered twice by mistake: the second was deleted.
            t = {"date": date(7, 9), "check": 0, "status": "C", "payee": "COMMUNITY FUND",
                 "amount": "25.00", "account": "CONTRIBUTIONS"}
            chk.append(t)
            chk.append(dict(t, status="X", memo="DUPLICATE - DELETED"))  # gets the next check number
        if m == 12:
            chk.append({"date": date(12, 24), "deposit": True, "status": "O", "amount": "150.00",
                        "account": "GIFTS RECEIVED", "memo": "FROM GRANDPARENTS"})
            chk.append({"date": date(12, 29), "check": 0, "status": "P", "payee": "COMMUNITY FUND",
                        "amount": "100.00", "account": "CONTRIBUTIONS", "memo": "YEAR-END GIFT"})
        chk.sort(key=lambda t: t["date"])
        for t in chk:  # checks are written in date order
            if "check" in t:
                t["check"] = b.next_check()
        b.batch(m, "FIRST NATIONAL CHECKING", chk)

        # The card register: charges, card interest, a refund now and then.
        card = []
        for payee, account, lo, hi, times in (("GAS-N-GO", "FUEL", 1400, 2600, 3), ("CORNER BISTRO", "DINING OUT", 1800, 5200, 2),
                                              ("CINEMA SIX", "ENTERTAINMENT", 900, 2400, 1),
                                              ("MAIN STREET CLOTHIERS", "CLOTHING", 2500, 9800, 1)):
            for _ in range(times):
                day = rng.randint(1, 27)
                amount = rng.randint(lo, hi)
                b.card_balance += amount
                card.append({"date": date(m, day), "charge": True, "status": status(m, day, "card"), "payee": payee,
                             "amount": money(amount), "account": account})
        if m in (3, 11):
            refund = 2995
            b.card_balance -= refund
            card.append({"date": date(m, 27), "deposit": True, "status": status(m, 27, "card"),
                         "payee": "MAIN STREET CLOTHIERS", "amount": money(refund), "account": "CLOTHING",
                         "memo": "RETURNED GOODS"})
        if m > 1:
            interest = rng.randint(300, 1100)
            b.card_balance += interest
            card.append({"date": date(m, 25), "charge": True, "status": status(m, 25, "card"),
                         "amount": money(interest), "account": "CARD INTEREST", "memo": "FINANCE CHARGE"})
        card.sort(key=lambda t: t["date"])
        b.batch(m, "VISA CARD", card)

        # Savings: the month's interest.
        b.batch(m, "FIRST NATIONAL SAVINGS", [
            {"date": date(m, 31), "deposit": True, "status": status(m, 31, "electronic"),
             "payee": "FIRST NATIONAL BANK", "amount": money(rng.randint(3600, 4300)), "account": "INTEREST INCOME"}])
    return b


def main():
    b = make()
    out = [HEADER]
    for month, register, transactions in b.batches:
        out.append(f"\n[[batch]]\nmonth = {month}\nregister = \"{register}\"\ntransaction = [\n")
        for t in transactions:
            out.append("  " + inline(t) + ",\n")
        out.append("]\n")
    print("".join(out), end="")


if __name__ == "__main__":
    main()
